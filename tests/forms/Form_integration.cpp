// The form container over its file: every kind of control read in file order and found by
// name, automatic names, the faults a form file can hold, and the form's update order.
#include "forms/ZR_Form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FormSession.h"
#include "Kernel/ZR_Exeption.h"
#include "forms/ZR_FormTextLabel.h"

namespace {

using forms_test::Control;
using forms_test::FormSession;

// The form type itself is left out, because a form cannot hold another form. The order here is the
// order in the file, and the loaded list is compared with it index by index.
constexpr std::uint32_t kEveryKind[] = {
    kControlTypeButton,        kControlTypeControl,     kControlTypeLabel,       kControlTypeNumberIndic,
    kControlTypeCheckBox,      kControlTypeScroller,    kControlTypeEditBox,     kControlTypeFormTextLabel,
    kControlTypeIndexedLabel,  kControlTypeAnimPicture, kControlTypeStringIndic, kControlTypeListBox,
};

std::vector<std::uint8_t> FormOf(std::vector<formats::FormControlFields> controls) {
  return formats::FormBytes(forms_test::Form(std::move(controls)));
}

// Overwrites four bytes in place, lowest byte first: 300, which is 0x12C, becomes 2C 01 00 00. The
// vector does not grow, so at + 3 must lie inside it.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Loads the form resource as the form manager does, without binding it.
std::unique_ptr<CZR_Form> Load(FormSession& session, const char* name) {
  // The stream has to be opened before Load, which reads from the resource server and is given no
  // name. The form keeps using the session's input manager and frame, so the session must outlive
  // it. If Load throws, the unique_ptr frees the half-read form.
  auto form = std::make_unique<CZR_Form>(nullptr, session.input.get(), &session.archive.frame);
  session.archive.resources->OpenStream(session.Id(name));
  form->Load(session.archive.resources.get());
  return form;
}

TEST(FormFile, EveryKindOfControlLoadsInFileOrder) {
  FormSession session([](const forms_test::EntryIds&) {
    std::vector<formats::FormControlFields> controls;
    for (std::uint32_t type : kEveryKind) {
      // Name and x position both come from the type number, so type 1 is "C1" at x = 1. A block
      // read with the wrong size would shift the ones after it and show up as a wrong type or
      // position.
      controls.push_back(Control(type, "C" + std::to_string(type), static_cast<float>(type), 2.0f));
    }
    formats::FormFields form = forms_test::Form(controls);
    // A number unlike the entry's ID, so the check below can tell which of the two the form keeps.
    form.form.formId = 12345;
    return forms_test::FormFiles{{"Frm_Every.frm", formats::FormBytes(form)}};
  });
  std::unique_ptr<CZR_Form> form = Load(session, "Frm_Every.frm");
  ASSERT_EQ(form->Controls().size(), std::size(kEveryKind));
  for (std::size_t i = 0; i < std::size(kEveryKind); ++i) {
    const CZR_Control& control = *form->Controls()[i];
    EXPECT_EQ(control.TypeId(), kEveryKind[i]);
    EXPECT_EQ(control.Block()->size, ControlBlockSize(kEveryKind[i]));
    EXPECT_EQ(control.Block()->position[0], static_cast<float>(kEveryKind[i]));
    EXPECT_EQ(control.Parent(), form.get());
    EXPECT_EQ(form->FindControl("C" + std::to_string(kEveryKind[i])), &control);
  }
  EXPECT_EQ(form->FormId(), session.Id("Frm_Every.frm")) << "the resource's ID, not the file's";
  EXPECT_STREQ(form->Block()->name, "Frm_Every.frm");
  // Loading alone does not exercise the controls, so the form is bound and run for three frames of
  // 16 ms. No result is checked; the frames just have to run through.
  controls::TraceHandlers handlers(&session.archive.frame);
  form->Bind(&handlers);
  for (int frame = 0; frame < 3; ++frame) form->Update(16.0f);
}

TEST(FormFile, AFaultyFileIsFatalAndNamesTheFault) {
  // The form and one button: the form's block (288), the button's type ID, its block (272).
  constexpr std::size_t kType = 288, kButton = 292;
  // The undamaged file is 288 + 4 + 272 = 564 bytes long. The offsets in the cases and the byte
  // counts in their messages follow from that.
  const std::vector<std::uint8_t> good = FormOf({Control(kControlTypeButton, "Ok")});
  // Each case damages one thing. Under a scroller's type ID, 564 - 292 = 272 bytes are left for
  // the block, too few for a scroller's 304. The cut scroller has 304 - 10 = 294 left. With a
  // control count of 2, written at offset 276 of the form's block, 564 - 288 = 276 bytes remain
  // for both records. Cutting the file at 290 leaves 2 bytes, less than a type ID.
  const struct {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* fault;
  } cases[] = {
      {"a type ID no form holds", [](auto& b) { PutU32(b, kType, 4); },
       "control 0 has the type ID 4, which no form holds"},
      {"a form inside the form", [](auto& b) { PutU32(b, kType, kControlTypeForm); },
       "control 0 has the type ID 3, which no form holds"},
      {"a block larger than its type's",
       [](auto& b) {
         // The file grows by the same four bytes that the block claims, so the data is there and
         // the wrong size is the one fault left to report.
         PutU32(b, kButton, 276);
         b.insert(b.end(), 4, 0);
       },
       "control 0 (type 1, Button) has a block of 276 bytes, not 272"},
      {"a block smaller than its type's", [](auto& b) { PutU32(b, kButton, 200); },
       "control 0 (type 1, Button) has a block of 200 bytes, not 272"},
      {"a button's block under a scroller's type ID", [](auto& b) { PutU32(b, kType, kControlTypeScroller); },
       "no room for control 0 in the 272 bytes left"},
      {"the form's block of another size", [](auto& b) { PutU32(b, 0, 300); },
       "the form (type 3, no kind name) has a block of 300 bytes, not 288"},
      {"more controls than the file holds", [](auto& b) { b[276] = 2; },
       "no room for 2 control records in the 276 bytes left"},
      {"a cut control",
       [](auto& b) { b = FormOf({Control(kControlTypeScroller, "Volume")}), b.resize(b.size() - 10); },
       "no room for control 0 in the 294 bytes left"},
      {"a cut type ID", [](auto& b) { b.resize(kType + 2); }, "no room for 1 control records in the 2 bytes left"},
      {"a name without its end", [](auto& b) { std::memset(&b[kButton + 72], 'A', kControlNameSize); },
       "a control of type 1 (Button) has a name without its terminator"},
  };
  for (const auto& c : cases) {
    // The damage is done in place, so every case starts from its own copy of the good file.
    std::vector<std::uint8_t> bad = good;
    c.damage(bad);
    // A form after it in the archive: a read past the bad one's end would find its bytes.
    FormSession session([&bad, &good](const forms_test::EntryIds&) {
      return forms_test::FormFiles{{"Frm_Bad.frm", bad}, {"Frm_Next.frm", good}};
    });
    try {
      Load(session, "Frm_Bad.frm");
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const CZR_FatalExeption& error) {
      // The message must contain the form's name followed by the exact fault; text around them is
      // allowed. An error without a message compares as an empty string and fails.
      EXPECT_NE(error.Message().value_or("").find(std::string("Form Frm_Bad.frm: ") + c.fault), std::string::npos)
          << c.name << ": " << error.Message().value_or("");
    }
  }
}

TEST(FormFile, ControlsAreFoundByTheirOwnOrTheirAutomaticNames) {
  // An unnamed control gets its kind's name and a number that is not taken. After Button1 comes
  // Button2, and after Button1 to Button10 comes Button11, which also covers a number of two
  // digits.
  const struct {
    const char* name;
    std::vector<std::string> names;  // "-" for none, in file order
    std::vector<std::string> expected;
  } cases[] = {
      {"two unnamed buttons", {"-", "-"}, {"Button1", "Button2"}},
      {"a Button1 before an unnamed one", {"Button1", "-"}, {"Button1", "Button2"}},
      {"ten taken names", {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8",
                           "Button9", "Button10", "-"},
       {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9", "Button10",
        "Button11"}},
  };
  for (const auto& c : cases) {
    FormSession session([&c](const forms_test::EntryIds&) {
      std::vector<formats::FormControlFields> controls;
      // The dash exists only in the table. The file gets an empty name, which is what makes the
      // loader choose one.
      for (const std::string& name : c.names) controls.push_back(Control(kControlTypeButton, name == "-" ? "" : name));
      return forms_test::FormFiles{{"Frm_Names.frm", FormOf(controls)}};
    });
    std::unique_ptr<CZR_Form> form = Load(session, "Frm_Names.frm");
    ASSERT_EQ(form->Controls().size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // The chosen name has to be in the control's own block as well as in the form's lookup, so
      // both are checked.
      EXPECT_STREQ(form->Controls()[i]->Block()->name, c.expected[i].c_str()) << c.name;
      EXPECT_EQ(form->FindControl(c.expected[i]), form->Controls()[i].get()) << c.name;
    }
  }
}

TEST(FormFile, NamesAreMatchedExactlyAndAPictureHasNoAutomaticName) {
  FormSession session([](const forms_test::EntryIds&) {
    // Four controls for three rules: a name with capitals for the exact match, a picture without a
    // name, and two controls of different kinds that share one.
    return forms_test::FormFiles{{"Frm_Names.frm", FormOf({Control(kControlTypeButton, "Label_Bonus"),
                                                           Control(kControlTypeAnimPicture, ""),
                                                           Control(kControlTypeButton, "Twice"),
                                                           Control(kControlTypeControl, "Twice")})}};
  });
  std::unique_ptr<CZR_Form> form = Load(session, "Frm_Names.frm");
  EXPECT_NE(form->FindControl("Label_Bonus"), nullptr);
  EXPECT_EQ(form->FindControl("label_bonus"), nullptr);
  EXPECT_STREQ(form->Controls()[1]->Block()->name, "") << "no kind name, no automatic name";
  // The earlier control of that name can no longer be found by it, but it stays in the list, which
  // still has four entries.
  EXPECT_EQ(form->FindControl("Twice"), form->Controls()[3].get()) << "the later control takes the name";
  EXPECT_EQ(form->Controls().size(), 4u);
}

// A control whose update answers as the test says and counts its calls.
class Probe : public CZR_Control {
 public:
  // The base gets null for its other two arguments. That works here because Update is replaced and
  // does not call the base version.
  Probe(CZR_Object* parent, bool answer) : CZR_Control(parent, nullptr, nullptr), m_answer(answer) {}
  bool Update(float) override {
    ++updates;
    return m_answer;
  }
  int updates = 0;

 private:
  bool m_answer;
};

struct Updating : ::testing::Test {
  void SetUp() override {
    // The published form text lives in globals, so it is reset before and after each test;
    // otherwise an ID left by one test could pass for a result of the next.
    GlobalFormTextId = kNoResource;
    GlobalFormTextChanged = 0;
    form.Block()->formTextId = 0x40007;
    form.Block()->enterEventId = session.Id("OnEnter");
    form.Block()->escapeEventId = session.Id("OnEscape");
    form.Bind(handlers.get());
    // Enter (13) and Escape (27) are held down from the start, so a frame that gets as far as the
    // keys leaves both in the trace.
    session.input->m_Keys[13] = session.input->m_Keys[27] = 1;
  }
  void TearDown() override {
    GlobalFormTextId = kNoResource;
    GlobalFormTextChanged = 0;
  }
  // The form takes ownership, and the returned pointer is valid as long as the form lives. It has
  // to be fetched before the move, which leaves the local one empty.
  Probe* Add(bool answer) {
    auto probe = std::make_unique<Probe>(&form, answer);
    Probe* added = probe.get();
    form.AddControl(std::move(probe), false);
    return added;
  }

  // No form file is needed, since the form below is built directly and filled with probes. The
  // members are destroyed in reverse, so the form goes before the handlers it is bound to, and
  // both go before the session.
  FormSession session{[](const forms_test::EntryIds&) { return forms_test::FormFiles{}; }};
  std::unique_ptr<controls::TraceHandlers> handlers = std::make_unique<controls::TraceHandlers>(&session.archive.frame);
  CZR_Form form{nullptr, session.input.get(), &session.archive.frame};
};

// Without a text the form still completes its frame and answers true. Both globals keep the values
// from the set-up.
TEST_F(Updating, AFormWithoutAFormTextPublishesNone) {
  form.Block()->formTextId = kNoResource;
  EXPECT_TRUE(form.Update(16.0f));
  EXPECT_EQ(GlobalFormTextId, kNoResource);
  EXPECT_EQ(GlobalFormTextChanged, 0);
}

// Controls update in the order they were added. A false answer skips the later controls, the form
// text and both keys, and becomes the form's own answer.
TEST_F(Updating, TheFirstControlThatAnswersFalseEndsTheFormsFrame) {
  Probe* first = Add(false);
  Probe* second = Add(true);
  EXPECT_FALSE(form.Update(16.0f));
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(second->updates, 0);
  EXPECT_EQ(GlobalFormTextId, kNoResource) << "no form text published";
  EXPECT_EQ(handlers->trace, "") << "Enter and Escape not looked at";
}

// The order of a full frame is controls, form text, Enter, Escape. The trace grows by "enter
// escape" per frame, as neither the form nor the trace handlers release the keys.
TEST_F(Updating, AFullFramePublishesTheFormTextAndAnswersTheKeysWhileTheyAreDown) {
  Probe* first = Add(true);
  Probe* second = Add(true);
  EXPECT_TRUE(form.Update(16.0f));
  EXPECT_EQ(first->updates + second->updates, 2);
  EXPECT_EQ(GlobalFormTextId, 0x40007);
  EXPECT_EQ(GlobalFormTextChanged, 1);
  EXPECT_EQ(handlers->trace, "enter escape");
  EXPECT_TRUE(form.Update(16.0f));
  EXPECT_EQ(handlers->trace, "enter escape enter escape") << "the keys stay down until a handler clears them";
  // From here the Enter handler answers false. The frame ends there with false, so Escape is not
  // reached, although the controls have already had their third update.
  handlers->refused["enter"] = true;
  EXPECT_FALSE(form.Update(16.0f));
  EXPECT_EQ(handlers->trace, "enter escape enter escape enter");
  form.m_formActive = 0;
  // An inactive form answers true, unlike a frame that was cut short, and the count of 3 shows
  // that its controls were skipped.
  EXPECT_TRUE(form.Update(16.0f));
  EXPECT_EQ(first->updates, 3) << "an inactive form updates nothing";
}

}  // namespace
