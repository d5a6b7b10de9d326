// Form lines of the archive manifest: a form's description compiled into the blocks the form
// reader takes, laid out as the controls hold them, with the names resolved against the whole
// manifest; bad descriptions refused with the manifest's line, the description's line and
// what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "Kernel/ZR_ResourceID.h"
#include "ManifestRefusal.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_ControlBlocks.h"

namespace {

namespace fs = std::filesystem;

// A group's number in an id is its place in this text, counted from 0, and not the type key after
// its name: Textures is group 0 with key 22, Variables is group 6 with key 13. The id constants
// below follow that order, so moving a group or an entry here shifts them. The entries all take
// their data from a file named empty, which has to lie beside the manifest. A Forms group appended
// after these seven becomes group 7.
constexpr char kNames[] =
    "group Textures 22\nentry T_Strip.tex empty\n"
    "group Fonts 3\nentry Font_A.fnt empty\nentry Font_B.fnt empty\n"
    "group Texts 4\nentry Txt_Hello.msg empty\n"
    "group Levels 12\nentry Lvl_Menu.lvl empty\n"
    "group SoundEvents 1\nentry S_Focus empty\nentry S_Press empty\n"
    "group Events 9\nentry OnEnter empty\nentry OnEscape empty\nentry OnClick empty\n"
    "group Variables 13\nentry V_Byte empty\nentry V_Int empty\nentry V_Text empty\nentry V_List empty\n";

constexpr ResourceID Id(std::uint16_t group, std::uint16_t entry) { return MakeResourceID(group, entry); }
constexpr ResourceID kStrip = Id(0, 0), kFontA = Id(1, 0), kFontB = Id(1, 1), kHello = Id(2, 0), kMenu = Id(3, 0);
constexpr ResourceID kFocus = Id(4, 0), kPress = Id(4, 1), kEnter = Id(5, 0), kEscape = Id(5, 1), kClick = Id(5, 2);
// kSelf is the id of the form under test: first entry of the group appended after kNames.
constexpr ResourceID kByte = Id(6, 0), kInt = Id(6, 1), kText = Id(6, 2), kList = Id(6, 3), kSelf = Id(7, 0);

// The form line comes first and the seven controls follow in the order in which the test reads
// them back, so a control added or moved here must be added or moved there too. A dash in place of
// a name asks for an automatic one. Some keys are left out so that defaults can be checked: the
// button, for instance, has neither frames nor hit.
constexpr char kDescription[] =
    "# every kind\n"
    "form 10 20 400 300 opened OnEnter closed OnEscape enter OnEnter escape OnEscape form-text Txt_Hello.msg\n"
    "button - 10 12 64 16 z 2 texture T_Strip.tex sound-owner Lvl_Menu.lvl sound-focus S_Focus sound-down S_Press "
    "click OnClick enable V_Byte\n"
    "label Title 20 20 100 20 text Txt_Hello.msg font Font_A.fnt disabled-font Font_B.fnt background 1 align 1 2 "
    "hit 1 2 3 4 colour 0x80FF0000 visible V_Byte\n"
    "numberindic Score 0 80 60 20 font Font_A.fnt value V_Int digits 5 zero-pad 1 right 1\n"
    "scroller Scroller_Sound 0 120 16 16 value V_Int vertical 1 range 10 90\n"
    "editbox Name 0 140 100 20 value V_Text font Font_A.fnt enter OnEnter escape OnEscape\n"
    "animpicture - 0 160 32 32 speed 0.5 grid 4 2 frames 8\n"
    "listbox Players 0 220 100 60 value V_List position V_Int start V_Int end V_Int double-click OnClick\n";

// Copies the block out with memcpy because an arbitrary offset in the byte array need not be
// aligned for Block. The range is not checked: offset plus the size of Block must stay within
// bytes.
template <typename Block>
Block At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  Block block;
  std::memcpy(&block, bytes.data() + offset, sizeof block);
  return block;
}

// Runs a description through the whole manifest reader and gives back the bytes stored for the
// form. Group 7 is the Forms group written after kNames, and entry 0 is its one form line. The
// bytes are returned by value, so they outlive the archive and the scratch folder object.
std::vector<std::uint8_t> Packed(const std::string& description) {
  fixtures::ScratchDirectory scratch;
  // Each ofstream here is a temporary, closed at the end of its statement, so the files are
  // complete before the manifest is read. This one writes nothing: it only creates the file that
  // the entry lines name.
  std::ofstream(scratch.path() / "empty");
  fs::create_directories(scratch.path() / "forms");
  std::ofstream(scratch.path() / "forms" / "menu.txt", std::ios::binary) << description;
  std::ofstream(scratch.path() / "manifest.txt", std::ios::binary)
      << kNames << "group Forms 8 Frm\nform Frm_Menu.frm forms/menu.txt\n";
  return formats::ReadManifest(scratch.path() / "manifest.txt").groups().at(7).entries.at(0).data;
}

TEST(FormManifest, AFormLineLaysOutEveryControlAsTheControlsHoldIt) {
  const std::vector<std::uint8_t> bytes = Packed(kDescription);
  std::size_t at = 0;
  const auto form = At<FormBlock>(bytes, at);
  EXPECT_EQ(form.size, sizeof(FormBlock));
  EXPECT_EQ(form.kind, kControlTypeForm);
  EXPECT_EQ(form.formId, kSelf);
  EXPECT_EQ(form.childCount, 7);
  EXPECT_EQ(form.position[0], 10.0f);
  EXPECT_EQ(form.width, 400);
  EXPECT_EQ(form.eventIds[0], kEnter);
  EXPECT_EQ(form.eventIds[1], kEscape);
  EXPECT_EQ(form.enterEventId, kEnter);
  EXPECT_EQ(form.escapeEventId, kEscape);
  EXPECT_EQ(form.formTextId, kHello);
  EXPECT_EQ(form.scale[0], 1.0f);
  at += sizeof(FormBlock);

  // Steps over one control and returns the offset of its block. A control is stored as a four-byte
  // type followed by its block, and the block starts with its own size; that size is read without
  // moving past it, since it belongs to the block. The call leaves at on the next control, so
  // calls must follow the description's order.
  const auto next = [&bytes, &at](std::uint32_t type) {
    EXPECT_EQ(At<std::uint32_t>(bytes, at), type);
    at += 4;
    EXPECT_EQ(At<std::uint32_t>(bytes, at), ControlBlockSize(type));
    const std::size_t block = at;
    at += ControlBlockSize(type);
    return block;
  };
  const auto button = At<ControlBlock>(bytes, next(kControlTypeButton));
  EXPECT_STREQ(button.name, "") << "an automatic name";
  EXPECT_EQ(button.position[1], 12.0f);
  EXPECT_EQ(button.position[2], 2.0f);
  // The description gives no frames, so 4 is the button's default; the edit box further down gets
  // 0 in the same way.
  EXPECT_EQ(button.frames, 4);
  EXPECT_EQ(button.resourceId, kStrip);
  EXPECT_EQ(button.soundOwnerId, kMenu);
  EXPECT_EQ(button.soundEventIds[0], kFocus);
  EXPECT_EQ(button.soundEventIds[2], kPress);
  // An event without a sound is marked with -1, because 0 is a real id, that of group 0, entry 0.
  EXPECT_EQ(button.soundEventIds[3], -1);
  EXPECT_EQ(button.eventIds[3], kClick);
  EXPECT_EQ(button.enableVariableId, kByte);
  EXPECT_EQ(button.hitBox[2], 64) << "the whole control when no hit box is given";
  EXPECT_EQ(button.hitBox[3], 16);

  const auto label = At<LabelBlock>(bytes, next(kControlTypeLabel));
  EXPECT_STREQ(label.name, "Title");
  EXPECT_EQ(label.textId, kHello);
  EXPECT_EQ(label.fontId, kFontA);
  EXPECT_EQ(label.disabledFontId, kFontB);
  EXPECT_EQ(label.background, 1);
  EXPECT_EQ(label.reserved4, 1);
  EXPECT_EQ(label.hAlign, 1);
  EXPECT_EQ(label.vAlign, 2);
  EXPECT_EQ(label.hitBox[0], 1);
  EXPECT_EQ(label.hitBox[3], 4);
  EXPECT_EQ(label.colour, 0x80FF0000u);
  EXPECT_EQ(label.visibleVariableId, kByte);

  const auto number = At<NumberIndicBlock>(bytes, next(kControlTypeNumberIndic));
  EXPECT_EQ(number.numberVariableId, kInt);
  EXPECT_EQ(number.digits, 5);
  EXPECT_EQ(number.zeroPad, 1);
  EXPECT_EQ(number.rightAlign, 1);

  const auto scroller = At<ScrollerBlock>(bytes, next(kControlTypeScroller));
  EXPECT_EQ(scroller.valueVariableId, kInt);
  EXPECT_EQ(scroller.vertical, 1);
  EXPECT_EQ(scroller.minPos, 10);
  EXPECT_EQ(scroller.maxPos, 90);
  EXPECT_EQ(scroller.reserved4[0], -1);

  const auto edit = At<EditBoxBlock>(bytes, next(kControlTypeEditBox));
  EXPECT_EQ(edit.textVariableId, kText);
  EXPECT_EQ(edit.fontId, kFontA);
  EXPECT_EQ(edit.disabledFontId, -1);
  EXPECT_EQ(edit.enterEventId, kEnter);
  EXPECT_EQ(edit.escapeEventId, kEscape);
  EXPECT_EQ(edit.frames, 0);

  const auto picture = At<AnimPictureBlock>(bytes, next(kControlTypeAnimPicture));
  EXPECT_EQ(picture.speed, 0.5f);
  EXPECT_EQ(picture.columns, 4);
  EXPECT_EQ(picture.rows, 2);
  EXPECT_EQ(picture.frames, 8);
  EXPECT_EQ(picture.reserved3[0], 255);

  const auto list = At<ListBoxBlock>(bytes, next(kControlTypeListBox));
  EXPECT_EQ(list.listVariableId, kList);
  EXPECT_EQ(list.positionVariableId, kInt);
  EXPECT_EQ(list.endVariableId, kInt);
  EXPECT_EQ(list.doubleClickEventId, kClick);
  EXPECT_EQ(list.reserved3, -1);
  // The walk has to end exactly at the last byte: the form block, then seven times a four-byte
  // type and a block. Bytes left over after the last control would show only here.
  EXPECT_EQ(at, bytes.size());
}

// Each description has one fault, and the expected text is a fragment looked for anywhere in the
// message. A key takes names only from groups of its own type key: font wants key 3, so a text's
// name is refused although the manifest has it, while T_None.tex fails earlier because no entry
// has that name.
TEST(FormManifest, BadDescriptionsAreRefusedWithTheirLine) {
  const struct {
    const char* description;
    const char* fault;
  } cases[] = {
      {"button - 0 0 1 1\n", "menu.txt: line 1: the first item is the form"},
      {"form 0 0 1 1\nform 0 0 1 1\n", "line 2: a second form"},
      {"# nothing\n", "no form"},
      {"form 0 0 1 1\nslider - 0 0 1 1\n", "line 2: unknown control kind slider"},
      {"form 0 0 1 1\nbutton - 0 0 1\n", "line 2: expected X Y WIDTH HEIGHT"},
      {"form 0 0 1 1\nbutton - 0 0 1 1 range 1 2\n", "line 2: no key range for this kind"},
      {"form 0 0 1 1\nbutton - 0 0 1 1 hit 1 2 3\n", "line 2: the key hit takes 4 values"},
      {"form 0 0 1 1\nlabel - 0 0 1 1 font Txt_Hello.msg\n", "Txt_Hello.msg is not in a group of type key 3"},
      {"form 0 0 1 1\nbutton - 0 0 1 1 click V_Byte\n", "V_Byte is not in a group of type key 9"},
      {"form 0 0 1 1\nbutton - 0 0 1 1 texture T_None.tex\n", "no entry named T_None.tex"},
      {"form 0 0 1 1\ncheckbox - 0 0 1 1 value V_Byte frames x\n", "line 2: not a number: x"},
      {"form 0 0 1 1\nlabel - 0 0 1 1 background 2\n", "line 2: expected 0 or 1, not 2"},
      {"form 0 0 1 1 opened OnEnter\nbutton - 0 0 1 1 opened OnEnter\n", "line 2: no key opened for this kind"},
  };
  for (const auto& c : cases) {
    // An accepted manifest gives an empty string, which contains no fragment, so the case then
    // fails here as well as in the helper.
    const std::string refusal = ManifestRefusal(std::string(kNames) + "group Forms 8\nform Frm_Menu.frm menu.txt\n",
                                                {{"empty", ""}, {"menu.txt", c.description}});
    EXPECT_NE(refusal.find(c.fault), std::string::npos) << c.description << "\n" << refusal;
  }
  // 128 is the shortest length refused, which leaves 127 bytes as the longest name.
  const std::string longName = "form 0 0 1 1\nbutton " + std::string(128, 'B') + " 0 0 1 1\n";
  EXPECT_NE(ManifestRefusal(std::string(kNames) + "group Forms 8\nform Frm_Menu.frm menu.txt\n",
                            {{"empty", ""}, {"menu.txt", longName}})
                .find("line 2: a control name of 128 bytes or more"),
            std::string::npos);
  // No group line stands between kNames and the form, so the form lands in the last group opened,
  // Variables.
  EXPECT_NE(ManifestRefusal(std::string(kNames) + "form Frm_Menu.frm menu.txt\n",
                            {{"empty", ""}, {"menu.txt", "form 0 0 1 1\n"}})
                .find("a form in group Variables of type key 13"),
            std::string::npos);
}

}  // namespace
