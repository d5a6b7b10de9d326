// The handler server's event table and the screens' handlers over real forms: every event
// bound, the help pages, the exit dialog, the statistics lines, and the profiles screen
// creating, choosing, renaming and deleting players.
#include <gtest/gtest.h>

#include <cstring>

#include "FormSession.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_ListBox.h"
#include "formats/Payloads.h"

namespace {

#define ZR_EVENT_NAME(name) #name,
// The names are taken from the event table itself, so an event added there is also packed into the
// archive and checked for a handler without a change here.
constexpr const char* kEvents[] = {ZR_EVENT_TABLE(ZR_EVENT_NAME)};
#undef ZR_EVENT_NAME

// A form holding one label of the name, showing the text.
std::vector<std::uint8_t> LabelForm(const forms_test::EntryIds& id, const char* name, const char* text) {
  // The label refers to its text by the id of the archive entry, so that entry has to be packed as
  // well.
  formats::FormControlFields label = forms_test::Control(kControlTypeLabel, name);
  label.textId = id(text);
  return formats::FormBytes(forms_test::Form({label}));
}

forms_test::FormFiles Forms(const forms_test::EntryIds& id) {
  forms_test::FormFiles files;
  files.emplace_back("Frm_Menu.frm", LabelForm(id, "LabelHelloName", "Txt_Hello.msg"));
  files.emplace_back("Frm_DeletePlayer.frm", LabelForm(id, "LabelCaption_With_Name", "Txt_Delete.msg"));
  files.emplace_back("Frm_FirstScreen.frm",
                     formats::FormBytes(forms_test::Form({forms_test::Control(kControlTypeControl, "Pict")})));
  files.emplace_back("Frm_Continue.frm",
                     formats::FormBytes(forms_test::Form({forms_test::Control(kControlTypeControl, "Pictures_Level")})));
  // The tests only ask whether these forms are open, on top or in place, so they need no controls.
  for (const char* name : {"Frm_Fade.frm", "FRM_EXIT.FRM", "Frm_Profile.frm", "Frm_NewRename.frm", "Frm_Warning.frm",
                           "Frm_NameConflict.frm", "Frm_Map.frm", "Frm_ContinueGame.frm"}) {
    files.emplace_back(name, formats::FormBytes({}));
  }
  for (int page = 1; page <= 6; ++page) {
    files.emplace_back("Frm_Help_Page_" + std::to_string(page) + ".frm",
                       formats::FormBytes(forms_test::Form({forms_test::Control(kControlTypeControl, "Forward")})));
  }
  return files;
}

// The labels' texts, which the screens fill.
void LabelTexts(formats::ArchiveWriter& writer) {
  writer.Group("LabelTexts", CZR_MessageServer::kTypeKey);
  writer.Entry("Txt_Hello.msg", formats::MessageBytes({{1033, "Hello %s, 100%"}}));
  writer.Entry("Txt_Delete.msg", formats::MessageBytes({{1033, "Delete %s?"}}));
}

void ScreenEvents(formats::ArchiveWriter& writer) {
  writer.Group("ScreenEvents", kEventNameTypeKey);
  for (const char* name : kEvents) writer.Entry(name, {});
}

struct Screens : ::testing::Test {
  // The frame is pointed at lists, save and edit buffer owned by the fixture, so the handlers
  // change them and the tests read the result directly.
  Screens() {
    CZR_GameMainFrame& frame = session.archive.frame;
    frame.V_Container_ListBox = &list;
    frame.m_pProfiles = &profiles;
    frame.m_pSave = &save;
    frame.V_EditBox = editText;
    // Entry 0 of the name list is not a player. A player at list index i is therefore profile i -
    // 1, and new players go in from index 1 on.
    list.Add(Name("Create a new player"));
    forms = std::make_unique<CZR_FormManager>(&frame, std::make_unique<CZR_HandlerServer>(&frame));
    frame.m_pFormManager = forms.get();
    // The list box works on the same list as the frame, so its selection is an index that counts
    // the entry for a new player too.
    players.m_pList = &list;
    GlobalPlayersList = &players;
  }
  ~Screens() override {
    GlobalPlayersList = nullptr;
    GlobalNameEditBox = nullptr;
    GlobalRenameMode = GlobalKeepPlayerSelection = GlobalOpenNewRename = 0;
    // Names come from calloc and go back with free, profiles are deleted. Every pointer still
    // within the counts must be owned in that way when a test ends.
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) std::free(list.m_ppItems[i]);
    for (std::uint16_t i = 0; i < profiles.m_nCount; ++i) delete profiles.m_ppItems[i];
  }
  static char* Name(const char* text) {
    // A whole zeroed name buffer is allocated however short the text is. The text has to be
    // shorter than kPlayerNameSize.
    auto* name = static_cast<char*>(std::calloc(kPlayerNameSize, 1));
    std::strcpy(name, text);
    return name;
  }
  CZR_HandlerServer& Server() const { return *forms->HandlerServer(); }
  void Raise(const char* event, CZR_Control* control = nullptr) {
    const EventHandler handler = Server().GetHandler(session.Id(event));
    // Calling through a null member pointer is undefined, so an unbound event stops here. The
    // assertion leaves only this helper, and the test itself goes on.
    ASSERT_NE(handler, nullptr) << event;
    (Server().*handler)(control);
  }
  void Open(const char* name) { forms->OpenForm(session.Id(name)); }
  std::string Top() const { return forms->Top() ? forms->Top()->Block()->name : ""; }
  // Looks in the cache and not at the top form, so the text of a form that lies under another or
  // is closed can still be read.
  std::string LabelText(const char* form, const char* label) const {
    const CZR_Form* cached = forms->CachedForm(session.Id(form));
    const auto* shown = cached ? dynamic_cast<const CZR_Label*>(cached->FindControl(label)) : nullptr;
    return shown && shown->m_pText ? shown->m_pText : "(none)";
  }
  std::string Names() const {
    std::string names;
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) names += std::string(i ? "," : "") + list.m_ppItems[i];
    return names;
  }
  // Types the name into the name dialog and commits it with Enter.
  void Enter(const char* name) {
    // The buffer holds 512 bytes including the terminator. Whether Enter creates a player or
    // renames the selected one depends on GlobalRenameMode.
    std::strcpy(editText, name);
    Raise("OnEnterEditBox");
  }

  forms_test::FormSession session{Forms, ScreenEvents, LabelTexts};
  CPtrArray<char> list{1, 1};
  CPtrArray<PlayerProfile> profiles{1, 1};
  SaveBlock save = {};
  char editText[512] = {};
  CZR_ListBox players{nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_F(Screens, EveryEventOfTheTableIsBoundAndOthersGiveNone) {
  EXPECT_EQ(std::size(kEvents), 78u);
  for (const char* name : kEvents) EXPECT_NE(Server().GetHandler(session.Id(name)), nullptr) << name;
  EXPECT_EQ(Server().GetHandler(kNoResource), nullptr);
  // An event without an id cannot be bound either: the call reports it by returning false.
  EXPECT_FALSE(Server().SetHandler(kNoResource, &CZR_HandlerServer::OnClickExit));
}

TEST_F(Screens, HelpForwardOpensTheNextPageAndTheLastOnlyCloses) {
  Open("Frm_Help_Page_3.frm");
  Raise("On_Click_HelpForward", forms->Top()->FindControl("Forward"));
  EXPECT_EQ(Top(), "Frm_Help_Page_4.frm");
  // Still one form: the next page takes the place of the page it was opened from and does not lie
  // over it.
  EXPECT_EQ(forms->OpenCount(), 1);
  // The same control is passed as for the way forward, so the direction comes from the event and
  // not from the control.
  Raise("On_Click_HelpBack", forms->Top()->FindControl("Forward"));
  EXPECT_EQ(Top(), "Frm_Help_Page_3.frm");
  forms->ClearStack();
  Open("Frm_Help_Page_6.frm");
  Raise("On_Click_HelpForward", forms->Top()->FindControl("Forward"));
  EXPECT_EQ(forms->OpenCount(), 0);
}

TEST_F(Screens, PlayStartsANewRunOnTheMapOrAsksToContinueARunUnderWay) {
  Enter("Ada");
  PlayerProfile& player = *session.archive.frame.m_pProfile;
  player.runScore = 120;
  player.runLives = 1;
  Raise("OnClickPlayGame");
  EXPECT_EQ(Top(), "Frm_ContinueGame.frm");
  EXPECT_EQ(forms->OpenCount(), 2) << "over the fade";
  EXPECT_EQ(player.runScore, 120);
  forms->ClearStack();
  // Only the score changes between the two presses, while the one life left stays. A score above 0
  // is thus what counts as a run under way, and at 0 the lives go back to 3.
  player.runScore = 0;
  Raise("OnClickPlayGame");
  EXPECT_EQ(Top(), "Frm_Map.frm");
  EXPECT_EQ(player.runLives, 3);
  EXPECT_EQ(LivesLeft, 3u);
  EXPECT_EQ(GlobalGameScore, 0);
}

// The set-up compares form names without regard to case.
TEST_F(Screens, TheExitDialogStandsAtItsPlace) {
  Open("FRM_EXIT.FRM");
  EXPECT_EQ(Top(), "FRM_EXIT.FRM");
  EXPECT_EQ(forms->Top()->Block()->position[0], 175.0f);
  EXPECT_EQ(forms->Top()->Block()->position[1], 150.0f);
  Raise("OnClickExitCancel");
  EXPECT_EQ(forms->OpenCount(), 0);
}

TEST_F(Screens, ANewPlayerLandsAfterTheNewPlayerEntryAndBecomesCurrent) {
  Enter("Old");
  Enter("New");
  // Each new player goes in at index 1 and pushes the earlier ones down, so the latest stands
  // first.
  EXPECT_EQ(Names(), "Create a new player,New,Old");
  ASSERT_NE(session.archive.frame.m_pProfile, nullptr);
  EXPECT_STREQ(session.archive.frame.m_pProfile->name, "New");
  EXPECT_EQ(save.playerCount, 2);
  EXPECT_STREQ(save.currentPlayer, "New");
}

TEST_F(Screens, TakenNamesAreRefusedButOnesOwnNameInOtherCaseIsARename) {
  Enter("Anna");
  // The entry for a new player counts as a taken name too, compared without regard to case. The
  // list keeps its two entries.
  Enter("create a NEW player");
  EXPECT_EQ(Top(), "Frm_NameConflict.frm");
  EXPECT_EQ(list.m_nCount, 2);
  // The selected player's own name is left out of the comparison, so "ANNA" does not collide with
  // "Anna". It is rewritten in place, as list entry 1 and profile 0.
  players.m_selected = 1;
  GlobalRenameMode = 1;
  Enter("ANNA");
  EXPECT_EQ(Names(), "Create a new player,ANNA");
  EXPECT_STREQ(profiles.m_ppItems[0]->name, "ANNA");
}

TEST_F(Screens, RenamingWithNothingSelectedChangesNothing) {
  Enter("Ada");
  players.m_selected = -1;
  GlobalRenameMode = 1;
  Enter("Bob");
  EXPECT_EQ(Names(), "Create a new player,Ada");
  EXPECT_STREQ(profiles.m_ppItems[0]->name, "Ada");
}

TEST_F(Screens, ChoosingTheThirdOfFiveMovesItToSecondPlace) {
  // Entered backwards, because each name lands before the last one. The list then reads A to E at
  // indices 1 to 5, and index 3 is C.
  for (const char* name : {"E", "D", "C", "B", "A"}) Enter(name);
  players.m_selected = 3;
  Raise("On_ClickPlayersOk");
  EXPECT_EQ(Names(), "Create a new player,C,A,B,D,E");
  // The selection follows the chosen player to its new index. A and B each move down by one, D and
  // E stay.
  EXPECT_EQ(players.m_selected, 1);
  EXPECT_STREQ(session.archive.frame.m_pProfile->name, "C");
}

TEST_F(Screens, OkWithNothingSelectedChangesNothing) {
  Enter("A");
  players.m_selected = -1;
  Raise("On_ClickPlayersOk");
  EXPECT_STREQ(session.archive.frame.m_pProfile->name, "A");
  EXPECT_EQ(Names(), "Create a new player,A");
}

TEST_F(Screens, DeletingTheOnlyPlayerLeavesNoneAndTheDefaults) {
  Enter("A");
  // Moved away from the neutral value first, so that the return to the default can be seen.
  session.archive.frame.V_ScrollPosBright = 9000;
  players.m_selected = 1;
  Raise("OnClickYes_DeletePlayer");
  EXPECT_EQ(Names(), "Create a new player");
  EXPECT_EQ(profiles.m_nCount, 0);
  EXPECT_EQ(session.archive.frame.m_pProfile, nullptr);
  EXPECT_EQ(save.playerCount, 0);
  EXPECT_EQ(session.archive.frame.V_ScrollPosBright, kBrightnessNeutral);
  // With no player left the name dialog comes up by itself.
  EXPECT_EQ(Top(), "Frm_NewRename.frm");
}

TEST_F(Screens, ScrollingDownNeverGoesBelowZeroWhenEveryEntryFits) {
  std::int32_t position = 0;
  players.m_pPosition = &position;
  // The list has a single entry, so its end lies above the bottom of the list box. The position
  // must stop at 0 and not go negative.
  Raise("On_Click_ButPr_Down");
  EXPECT_EQ(position, 0);
  Raise("On_Click_ButPr_Up");
  EXPECT_EQ(position, 0);
}

// The greeting and the delete question each keep their own text: formatting one leaves the
// other's as it was, and a '%' that no value fills shows as it stands.
TEST_F(Screens, TheGreetingAndTheDeleteQuestionEachFillTheirOwnText) {
  Enter("Ada");
  Open("Frm_Menu.frm");
  EXPECT_EQ(LabelText("Frm_Menu.frm", "LabelHelloName"), "Hello Ada, 100%");
  players.m_selected = 1;
  Open("Frm_DeletePlayer.frm");
  EXPECT_EQ(LabelText("Frm_DeletePlayer.frm", "LabelCaption_With_Name"), "Delete Ada?");
  EXPECT_EQ(LabelText("Frm_Menu.frm", "LabelHelloName"), "Hello Ada, 100%");
  Enter("Bob");
  // The menu is not opened again here: making Bob the current player refreshes the greeting of the
  // cached form.
  EXPECT_EQ(LabelText("Frm_Menu.frm", "LabelHelloName"), "Hello Bob, 100%");
  // Bob took index 1, which moved Ada to 2, so the question still has to name Ada.
  players.m_selected = 2;
  Open("Frm_DeletePlayer.frm");
  EXPECT_EQ(LabelText("Frm_DeletePlayer.frm", "LabelCaption_With_Name"), "Delete Ada?");
}

// A saved current name that matches no player leaves nothing selected: no name is shown.
TEST_F(Screens, WithNothingSelectedTheDeleteQuestionNamesNobody) {
  Enter("Ada");
  players.m_selected = -1;
  Open("Frm_DeletePlayer.frm");
  // The %s is filled with an empty text and does not stay visible, so just the words around it
  // remain.
  EXPECT_EQ(LabelText("Frm_DeletePlayer.frm", "LabelCaption_With_Name"), "Delete ?");
}

TEST_F(Screens, WithoutAPlayerTheGreetingAsksForOne) {
  Open("Frm_Menu.frm");
  EXPECT_EQ(LabelText("Frm_Menu.frm", "LabelHelloName"), "");
  EXPECT_EQ(GlobalOpenNewRename, 0) << "the follow-up runs within the open";
  // The greeting is blanked and the name dialog opens over the menu within the same call, which
  // leaves the request flag at 0 again.
  EXPECT_EQ(Top(), "Frm_NewRename.frm");
}

// A player past what the list holds is refused with the warning, and nothing changes.
TEST_F(Screens, APlayerPastTheListsCapIsRefused) {
  // The same static buffer fills every free place of the list, so these entries are not on the
  // heap and must not reach the fixture's free.
  static char name[] = "someone";
  while (list.m_nCount < kPtrArrayMaxCount) list.Add(name);
  Enter("Ada");
  EXPECT_EQ(Top(), "Frm_Warning.frm");
  EXPECT_EQ(profiles.m_nCount, 0);
  EXPECT_EQ(session.archive.frame.m_pProfile, nullptr);
  // Cuts the list back to its first entry, the only one that was allocated. With the full count
  // the destructor would free the static name.
  list.m_nCount = 1;
}

// Pictures that do not load leave the controls drawing as usual, or empty.
TEST_F(Screens, MissingPicturesLeaveTheirControlsWithoutThem) {
  Open("Frm_FirstScreen.frm");
  const CZR_Control* loading = forms->Top()->FindControl("Pict");
  EXPECT_FALSE(loading->m_fullScreen);
  EXPECT_EQ(loading->m_pPicture, nullptr);
  Enter("Ada");
  Open("Frm_Continue.frm");
  const CZR_Control* level = forms->Top()->FindControl("Pictures_Level");
  // Unlike the loading screen's control, which has no picture at all, this one has a picture
  // object that stays empty. A null check alone does not tell that there is something to draw.
  ASSERT_NE(level->m_pPicture, nullptr);
  EXPECT_FALSE(level->m_pPicture->IsLoaded());
}

TEST_F(Screens, TypedNamesAreCutToAPlayersName) {
  const std::string longName(400, 'x');
  Enter(longName.c_str());
  // The 400 letters fit the edit buffer but not a name. The cut leaves the last byte of the name
  // for the terminator.
  EXPECT_EQ(std::strlen(list.m_ppItems[1]), kPlayerNameSize - 1);
}

}  // namespace
