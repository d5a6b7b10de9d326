// The form manager over form files: forms made once from their files and cached, the stack
// of open forms with the opened and closed handlers in order, the follow-ups the screens
// ask for, the forms a trigger's parameters open, and drawing only while shown.
#include "forms/ZR_FormManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FormSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_TriggerServer.h"
#include "formats/TriggerWriter.h"

namespace {

using forms_test::FormSession;
using forms_test::TracedForm;

// The menu alone holds a control, so its traces show the order of a form's set-up and its
// controls' set-up. The fade, rename, hall of fame and map forms are the ones the follow-ups open.
forms_test::FormFiles Forms(const forms_test::EntryIds& id) {
  return {
      {"Frm_Menu.frm", TracedForm(id, {forms_test::Control(kControlTypeControl, "Picture", 4, 4)})},
      {"Frm_Help.frm", TracedForm(id)},
      {"Frm_Fade.frm", TracedForm(id)},
      {"Frm_NewRename.frm", TracedForm(id)},
      {"Frm_HallOfFame.frm", TracedForm(id)},
      {"Frm_Map.frm", TracedForm(id)},
  };
}

// The follow-up flags are globals that outlive a test. They are cleared on both sides, since a
// flag left at 1 would make the next test's first open push extra forms.
struct FollowUpFlags {
  FollowUpFlags() { Clear(); }
  ~FollowUpFlags() { Clear(); }
  static void Clear() { GlobalOpenNewRename = GlobalOpenHallOfFame = GlobalNewRunPending = 0; }
};

struct Manager : ::testing::Test {
  // A reference into the handler server, so that a test can clear the trace between steps.
  std::string& Trace() { return FormSession::Trace(*forms).trace; }
  std::map<std::string, BYTE*>& SetsOnOpen() { return FormSession::Trace(*forms).setsOnOpen; }
  void Open(const char* name) { forms->OpenForm(session.Id(name)); }
  CZR_Form* Cached(const char* name) const { return forms->CachedForm(session.Id(name)); }
  // The names run from the bottom of the stack to its top, so the last one is the form in front.
  std::string Stack() const {
    std::string names;
    for (std::uint16_t i = 0; i < forms->OpenCount(); ++i) {
      names += std::string(names.empty() ? "" : " ") + forms->Open(i)->Block()->name;
    }
    return names;
  }

  // The order of these members matters: the flags are clear before anything opens a form, and the
  // manager, built from the session, is destroyed before the frame and servers it uses.
  FollowUpFlags flags;
  FormSession session{Forms};
  std::unique_ptr<CZR_FormManager> forms = session.Manager();
};

// Opening sets up the new form first, then runs the closed handler of the old top, then the opened
// handler of the new one. Closing runs the opened handler of the form uncovered, but does not set
// it up again.
TEST_F(Manager, OpeningAndClosingRunTheHandlersInOrder) {
  Open("Frm_Menu.frm");
  Open("Frm_Help.frm");
  EXPECT_EQ(Trace(),
            "Frm_Menu.frm.setup Picture.setup Frm_Menu.frm.opened "
            "Frm_Help.frm.setup Frm_Menu.frm.closed Frm_Help.frm.opened");
  EXPECT_EQ(Stack(), "Frm_Menu.frm Frm_Help.frm");
  Trace().clear();
  forms->CloseTopForm();
  EXPECT_EQ(Trace(), "Frm_Help.frm.closed Frm_Menu.frm.opened");
  EXPECT_EQ(forms->Top(), Cached("Frm_Menu.frm"));
  EXPECT_EQ(Cached("Frm_Help.frm")->m_shown, 0) << "hidden, kept";
  EXPECT_EQ(Cached("Frm_Menu.frm")->m_shown, 1);
  Trace().clear();
  forms->CloseTopForm();
  EXPECT_EQ(Trace(), "Frm_Menu.frm.closed");
  EXPECT_EQ(forms->Top(), nullptr);
  forms->CloseTopForm();
  EXPECT_EQ(Trace(), "Frm_Menu.frm.closed") << "closing an empty stack does nothing";
  EXPECT_EQ(forms->OpenCount(), 0);
  // The log gets a line when a form is made from its file, so the two lines stand in the order of
  // the opens.
  EXPECT_NE(session.LogText().find("CF: Frm_Menu.frm\nCF: Frm_Help.frm\n"), std::string::npos);
}

TEST_F(Manager, AReopenedFormIsSetUpAgainNotReloadedAndStandsOnceInTheStack) {
  Open("Frm_Menu.frm");
  CZR_Form* menu = Cached("Frm_Menu.frm");
  ASSERT_NE(menu, nullptr);
  CZR_Control* picture = menu->FindControl("Picture");
  ASSERT_NE(picture, nullptr);
  // The file puts the picture at x = 4. Moving it to 77 leaves a mark that reading the file again
  // would wipe out.
  picture->Block()->position[0] = 77.0f;
  // Switched off by hand to show that opening a cached form makes it active again.
  menu->m_formActive = 0;
  Open("Frm_Menu.frm");
  EXPECT_EQ(Cached("Frm_Menu.frm"), menu);
  EXPECT_EQ(menu->FindControl("Picture")->Block()->position[0], 77.0f) << "not read again";
  EXPECT_EQ(menu->m_formActive, 1);
  EXPECT_EQ(Trace(), "Frm_Menu.frm.setup Picture.setup Frm_Menu.frm.opened Frm_Menu.frm.setup Picture.setup "
                     "Frm_Menu.frm.opened") << "set up again";
  EXPECT_EQ(Stack(), "Frm_Menu.frm");

  Trace().clear();
  Open("Frm_Help.frm");
  // The stack is menu, help before this open. The menu leaves its old place and goes on top, which
  // gives help, menu, and the help form gets its closed event because it was the top until then.
  Open("Frm_Menu.frm");
  EXPECT_EQ(Stack(), "Frm_Help.frm Frm_Menu.frm") << "moved to the top";
  EXPECT_EQ(Trace(),
            "Frm_Help.frm.setup Frm_Menu.frm.closed Frm_Help.frm.opened "
            "Frm_Menu.frm.setup Picture.setup Frm_Help.frm.closed Frm_Menu.frm.opened");
}

TEST_F(Manager, IdsThatNameNoFormOpenNothing) {
  // No ID at all, the ID of an event instead of a form, and an ID built from numbers that name no
  // form here. The log check below shows that none of them got as far as making a form.
  for (ResourceID id : {kNoResource, session.Id("OnFocus"), MakeResourceID(9, 200)}) forms->OpenForm(id);
  EXPECT_EQ(forms->OpenCount(), 0);
  EXPECT_EQ(session.LogText().find("CF: "), std::string::npos);
}

TEST_F(Manager, AFormWhoseFileIsGoneIsFatalAndNamedWhenOpened) {
  Open("Frm_Loose.frm");
  EXPECT_EQ(forms->Top(), Cached("Frm_Loose.frm")) << "its file is there";
  // A form already cached would open without its file, so a new manager is needed to force a read.
  // It is built and registered with the frame before the assignment destroys the old one.
  forms = session.Manager();
  for (const auto& file : std::filesystem::recursive_directory_iterator(session.archive.scratch.path())) {
    if (file.path().filename() == "Frm_Loose.frm") std::filesystem::remove(file.path());
  }
  // The error has to name the form, and the failed open must leave nothing on the stack. An
  // exception of another type is not caught here and fails the test.
  try {
    Open("Frm_Loose.frm");
    ADD_FAILURE() << "opened";
  } catch (const CZR_FatalExeption& error) {
    EXPECT_NE(error.Message().value_or("").find("Frm_Loose.frm"), std::string::npos) << error.Message().value_or("");
  }
  EXPECT_EQ(forms->OpenCount(), 0);
}

TEST_F(Manager, TheNewPlayerFollowUpOpensTheFadeAndTheNameFormOncePerOpen) {
  SetsOnOpen()["Frm_Menu.frm"] = &GlobalOpenNewRename;
  // The name form asks for itself again while it is being opened. Were that request served in the
  // same call, the stack would hold more than the three forms expected below.
  SetsOnOpen()["Frm_NewRename.frm"] = &GlobalOpenNewRename;
  Open("Frm_Menu.frm");
  EXPECT_EQ(Stack(), "Frm_Menu.frm Frm_Fade.frm Frm_NewRename.frm");
  EXPECT_EQ(GlobalOpenNewRename, 1) << "the name form's own request waits for the next open";
}

TEST_F(Manager, TheHallOfFameFollowUpCancelsANewRun) {
  SetsOnOpen()["Frm_Menu.frm"] = &GlobalOpenHallOfFame;
  // Set before the open, so both follow-ups are pending once the menu's opened handler has run.
  // The hall of fame wins: the map is missing from the stack and both flags end at 0.
  GlobalNewRunPending = 1;
  Open("Frm_Menu.frm");
  EXPECT_EQ(Stack(), "Frm_Menu.frm Frm_Fade.frm Frm_HallOfFame.frm");
  EXPECT_EQ(GlobalNewRunPending, 0);
  EXPECT_EQ(GlobalOpenHallOfFame, 0);
}

TEST_F(Manager, ANewRunOpensTheMapOnceAndResetsThePlayersRun) {
  PlayerProfile player{};
  // The score of 900 and level 7, in the profile and in the globals, differ from the values a new
  // run gives, so each reset can be seen. The lives go from 0 to 3.
  player.runScore = 900;
  player.runLevelIndex = 7;
  session.archive.frame.m_pProfile = &player;
  GlobalGameScore = 900;
  GlobalLevelIndex = 7;
  SetsOnOpen()["Frm_Help.frm"] = &GlobalNewRunPending;
  SetsOnOpen()["Frm_Map.frm"] = &GlobalNewRunPending;
  Open("Frm_Help.frm");
  EXPECT_EQ(Stack(), "Frm_Help.frm Frm_Map.frm");
  EXPECT_EQ(GlobalNewRunPending, 1) << "the map's own request waits for the next open";
  EXPECT_EQ(player.runScore, 0);
  EXPECT_EQ(player.runLevelIndex, 0);
  EXPECT_EQ(player.runLives, 3);
  EXPECT_EQ(GlobalGameScore, 0);
  EXPECT_EQ(GlobalLevelIndex, 0);
  // The profile is a local of this test, while the frame belongs to the fixture and outlives it,
  // so the pointer must not stay behind.
  session.archive.frame.m_pProfile = nullptr;
}

TEST_F(Manager, WithoutAPlayerANewRunChangesNoScore) {
  GlobalGameScore = 50;
  // The flag is set directly here, not by a handler: a request already waiting is served by the
  // next open, whichever form that is.
  GlobalNewRunPending = 1;
  Open("Frm_Help.frm");
  EXPECT_EQ(Stack(), "Frm_Help.frm Frm_Map.frm");
  EXPECT_EQ(GlobalGameScore, 50);
  // The fixture clears the follow-up flags but not the score, so the test puts it back itself.
  GlobalGameScore = 0;
}

// An event action with one form parameter (kind 8) and a trigger whose action opens the
// help form through it.
void AddTrigger(formats::ArchiveWriter& writer) {
  // Both entries must already be in the archive when their IDs are looked up, which holds because
  // the session adds this group after the forms.
  const ResourceID variable = formats::EntryId(writer, "V_EditBox");
  const ResourceID help = formats::EntryId(writer, "Frm_Help.frm");
  writer.Group("EventActions", 29);
  writer.Entry("Ev_Form.eva", formats::EventActionBytes(kNoResource, {{8, false, variable}}));
  const ResourceID action = formats::EntryId(writer, "Ev_Form.eva");
  writer.Group("Triggers", kTriggerTypeKey);
  formats::TriggerFields trigger;
  formats::TriggerElementFields element;
  element.eventActionId = action;
  // The file stores the help form's resource ID as the parameter's value. Loading the trigger
  // replaces it with a pointer to the form, which the test compares with the cached one.
  element.params = {{0, static_cast<std::uint32_t>(help)}};
  trigger.actions = {element};
  writer.Entry("Trg_Form.trg", formats::TriggerBytes(trigger));
}

TEST(Triggers, AFormParameterOpensTheFormAndLeavesItUndrawn) {
  FormSession session(Forms, AddTrigger);
  // The trigger server is given just the frame, so the manager has to be registered there before a
  // trigger with a form parameter is loaded.
  std::unique_ptr<CZR_FormManager> forms = session.Manager();
  CZR_TriggerServer triggers(&session.archive.frame);
  CZR_Trigger* trigger = triggers.LoadTrigger(session.Id("Trg_Form.trg"));
  ASSERT_NE(trigger, nullptr);
  CZR_Form* help = forms->CachedForm(session.Id("Frm_Help.frm"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(trigger->m_actions[0].params[0].value, help);
  EXPECT_EQ(help->m_shown, 0);
  EXPECT_EQ(help->m_formActive, 1);
  EXPECT_EQ(forms->Top(), help) << "open, though not drawn";
  // A second load runs into a form that is already open, and the count must stay at 1.
  CZR_Trigger* again = triggers.LoadTrigger(session.Id("Trg_Form.trg"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(forms->OpenCount(), 1) << "opened again, not pushed twice";
}

// A red 8 x 8 picture as the form's own texture, drawn only while the form is shown.
struct Drawing : GraphDeviceTest {
  // The form is 8 x 8, so showing it gives 64 red pixels. It names no events, since these tests
  // look at pixels and not at the trace.
  static forms_test::FormFiles RedForm(const forms_test::EntryIds& id) {
    formats::FormFields form = forms_test::Form();
    form.form.textureId = id("T_Strip.tex");
    form.form.frames = 4;
    form.form.size[0] = form.form.size[1] = 8;
    return {{"Frm_Menu.frm", formats::FormBytes(form)}};
  }
  void SetUp() override {
    GraphDeviceTest::SetUp();
    Show(session.archive.frame);
  }
  int RedPixels(CZR_FormManager& forms) {
    int red = 0;
    // The mask drops the top byte, so alpha plays no part, and a pixel counts only if it is
    // exactly full red.
    for (std::uint32_t pixel : DrawSpriteFrame([&forms] { forms.Render(); })) red += (pixel & 0xFFFFFFu) == 0xFF0000u;
    return red;
  }

  FormSession session{RedForm};
};

TEST_F(Drawing, TheOpenFormsDrawWhileShown) {
  std::unique_ptr<CZR_FormManager> forms = session.Manager();
  EXPECT_EQ(RedPixels(*forms), 0) << "none open";
  forms->OpenForm(session.Id("Frm_Menu.frm"));
  EXPECT_EQ(RedPixels(*forms), 64);
  // Hiding is enough to stop the drawing; the form is not closed first.
  forms->HideForm(forms->Top());
  EXPECT_EQ(RedPixels(*forms), 0);
}

}  // namespace
