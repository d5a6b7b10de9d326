// The stage map and the level selection of the demo game, packed from its sources: players
// at different points of the road open the map, choose and enter stages and pick levels;
// what the screens show is read from their controls, the level started from the switch the
// handlers ask for (kept, as inside the frame's level loop, rather than carried out).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "DrawnPixels.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_LevelSwitchDeferral.h"
#include "Kernel/ZR_SaveRecords.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_StageMap.h"
#include "platform/d3dx8/image_files.h"

namespace {

// Ids run on without gaps from this base, so an id less the base gives back the index in the list:
// 0x7F0007 is level 7. StartedLevel relies on it.
constexpr ResourceID kFirstLevelId = 0x7F0000;

// Drives the handlers as the game would: a test sets the player's record, opens a form, raises an
// event by its name, then reads the top form's controls, the three globals and the level switch.
// The handlers share those globals and the frame, so SetUp and TearDown put them in a known state
// around each test.
struct StageMap : GraphDeviceTest {
  void SetUp() override {
    GraphDeviceTest::SetUp();
    CZR_GameMainFrame& frame = session.archive.frame;
    Show(frame);
    frame.m_pInputManager = &input;
    frame.m_pFontServer = &fonts;
    InitPlayerProfile(player);
    frame.m_pProfile = &player;
    // The bound is inclusive because the list needs an entry for the last index itself, the lone
    // level that follows the full stages.
    for (int i = 0; i <= kLastLevelIndex; ++i) frame.Arrary_Lvl_Game.push_back(kFirstLevelId + i);
    forms = std::make_unique<CZR_FormManager>(&frame);
    frame.m_pFormManager = forms.get();
    GlobalSelGroup = GlobalSelPick = 0;
    // No level has index -1, so a handler that writes 0 can be told from one that writes nothing.
    GlobalLevelIndex = -1;
    // The result is dropped on purpose: a switch kept by an earlier test must not be read as this
    // test's.
    TakeKeptLevelSwitch();
  }
  void TearDown() override {
    // The forms go before the base class's teardown. Members are destroyed only after TearDown has
    // returned, so without this line the manager would outlive what the base releases.
    forms.reset();
    GlobalSelGroup = GlobalSelPick = 0;
    GlobalLevelIndex = 0;
    GraphDeviceTest::TearDown();
  }

  CZR_Form* Top() const { return forms->Top(); }
  std::string TopName() const { return Top() ? Top()->Block()->name : ""; }
  // Searches the top form alone. Once another form opens above, the controls of the one beneath
  // are no longer found, and a test that needs them keeps a pointer to their form.
  CZR_Control* Find(const char* name) const { return Top() ? Top()->FindControl(name) : nullptr; }
  // A control that is not on the top form counts as hidden, so only a true result proves that it
  // exists.
  bool Visible(const char* name) const {
    const CZR_Control* control = Find(name);
    return control && control->m_visible;
  }
  // "(none)" stands for no such control, a control that is no label, or a label without text. An
  // empty string therefore means a real label whose text is empty.
  std::string Text(const std::string& name) const {
    const auto* label = dynamic_cast<const CZR_Label*>(Find(name.c_str()));
    return label && label->m_pText ? label->m_pText : "(none)";
  }
  // Gives the position kept in the control's block, not where pixels land; (-1, -1) means there is
  // no such control.
  std::pair<float, float> Place(const char* name) const {
    const CZR_Control* control = Find(name);
    return control ? std::pair{control->Block()->position[0], control->Block()->position[1]} : std::pair{-1.0f, -1.0f};
  }
  // The handler of the event, given the control of the top form (or a control of its own).
  void Raise(const char* event, CZR_Control* control) {
    const EventHandler handler = forms->HandlerServer()->GetHandler(session.Id(event));
    // A failed assertion leaves only this helper; the test that called it goes on with its next
    // line.
    ASSERT_NE(handler, nullptr) << event;
    // Must be a named object: it has to live through the handler's call on the next line, so that
    // a switch asked for there is kept for StartedLevel.
    const LevelLoopScope insideTheFrame;
    (forms->HandlerServer()->*handler)(control);
  }
  // The control is looked up before the handler runs, so it belongs to the form on top at that
  // moment. A name not found is passed on as null.
  void Raise(const char* event, const char* control) { Raise(event, Find(control)); }
  void OpenMap() { forms->OpenForm(session.Id("Frm_Map.frm")); }
  // The level the handlers switched to, by its index in the missions' list; -1 for none.
  static int StartedLevel() {
    const std::optional<ResourceID> level = TakeKeptLevelSwitch();
    return level ? *level - kFirstLevelId : -1;
  }
  // Reached the given index, the last completed group of five counted.
  void Reach(int stage, int highestIndex) {
    // The stage reached is also made the chosen one, so a test that wants another stage has to
    // click its halo first.
    player.highestStage = player.currentStage = static_cast<std::uint16_t>(stage);
    player.highestLevelIndex = static_cast<std::uint16_t>(highestIndex);
    // Stage 0 has no flag, hence the null in first place and the loop from 1. The table ends at
    // stage 5, the highest value that may be passed.
    std::uint8_t* open[] = {nullptr, &player.stage1Open, &player.stage2Open, &player.stage3Open, &player.stage4Open,
                            &player.stage5Open};
    for (int k = 1; k <= stage; ++k) *open[k] = 1;
    for (int k = 0; k < stage; ++k) player.completedGroups[k] = 4;
    // The levels past the stage's first, in whole fives: (0, 7) gives 7 / 5 = 1, (2, 40) gives 0
    // and (5, 120) gives 20 / 5 = 4. The index must not lie below the stage's first level.
    player.completedGroups[stage] = static_cast<std::uint16_t>((highestIndex - stage * kLevelsPerStage) / 5);
  }

  // Declared first because the input manager and the font server take its frame; being destroyed
  // in reverse order, they go before it.
  SoundSession session{formats::ReadManifest(ZR_DEMO_MANIFEST)};
  CZR_InputManager input{session.archive.frame};
  CZR_FontServer fonts{&session.archive.frame};
  PlayerProfile player{};
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_F(StageMap, ANewPlayerStartsTheFirstLevelAtOnceByTheHaloOrByPlay) {
  OpenMap();
  ASSERT_EQ(TopName(), "Frm_Map.frm");
  Raise("OnClickOreol", "Oreol_CurrentSel_Egypt");
  EXPECT_EQ(StartedLevel(), 0);
  EXPECT_EQ(GlobalLevelIndex, 0);
  EXPECT_EQ(TopName(), "Frm_Map.frm") << "no level selection on the way";
  // Set back so that the 0 expected below can only come from Play, not from the halo's click
  // above.
  GlobalLevelIndex = -1;
  Raise("On_Click_PlayMap", "Button_Map_Play");
  EXPECT_EQ(StartedLevel(), 0);
  EXPECT_EQ(GlobalLevelIndex, 0);
}

TEST_F(StageMap, OneGroupDoneOpensTheSecondGroupAtTheLevelReached) {
  Reach(0, 7);
  OpenMap();
  Raise("On_Click_PlayMap", "Button_Map_Play");
  ASSERT_EQ(TopName(), "Frm_SelLevels.frm");
  EXPECT_EQ(GlobalSelGroup, 1);
  // One completed group covers levels 0 to 4, so level 7 is slot 7 - 5 = 2, the third picture.
  EXPECT_EQ(GlobalSelPick, 2);
  EXPECT_EQ(Place("Board_Indicator"), (std::pair{630.0f, 150.0f}));
  EXPECT_EQ(Text("LabelNameStage"), "EGYPT");
  EXPECT_EQ(Text("Number_Level_1"), "1-6");
  EXPECT_EQ(Text("NameLevel_1"), "Walkers of the Dunes");
  EXPECT_EQ(Text("Number_Level_5"), "1-10");
  // An open slot has a picture object even when no thumbnail file was loaded into it; a locked
  // slot has none.
  for (const char* open : {"PictLevel_1", "PictLevel_2", "PictLevel_3"}) EXPECT_NE(Find(open)->m_pPicture, nullptr);
  for (const char* locked : {"PictLevel_4", "PictLevel_5"}) EXPECT_EQ(Find(locked)->m_pPicture, nullptr) << locked;
  EXPECT_EQ(Find("Button_List_Left")->m_state, kStateNormal);
  EXPECT_EQ(Find("Button_List_Right")->m_state, kStateDisabled) << "no group past the one reached";
  for (const char* frame : {"Frame_1", "Frame_5"}) EXPECT_FALSE(Visible(frame));

  // A locked picture changes nothing; an open one is selected, and clicked again, played.
  Raise("OnClickLevels", "PictLevel_4");
  EXPECT_EQ(GlobalSelPick, 2);
  EXPECT_EQ(Place("Board_Indicator"), (std::pair{630.0f, 150.0f}));
  EXPECT_EQ(StartedLevel(), -1);
  Raise("OnClickLevels", "PictLevel_1");
  EXPECT_EQ(GlobalSelPick, 0);
  EXPECT_EQ(Place("Board_Indicator"), (std::pair{115.0f, 150.0f}));
  Raise("OnClickLevels", "PictLevel_1");
  // Group 1, slot 0: 1 * 5 + 0 = 5, the level numbered 1-6 on the screen.
  EXPECT_EQ(StartedLevel(), 5);
  EXPECT_EQ(GlobalLevelIndex, 5);

  // The group before is completed: every level of it open.
  Raise("OnLevelSelClLeft", "Button_List_Left");
  EXPECT_EQ(GlobalSelGroup, 0);
  EXPECT_EQ(Text("Number_Level_1"), "1-1");
  EXPECT_EQ(Text("NameLevel_1"), "Sands of Egypt");
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_NE(Find(("PictLevel_" + std::to_string(slot)).c_str())->m_pPicture, nullptr) << slot;
  }
  EXPECT_EQ(Find("Button_List_Left")->m_state, kStateDisabled);
  EXPECT_EQ(Find("Button_List_Right")->m_state, kStateNormal);
}

TEST_F(StageMap, TheMapShowsTheRoadToTheStageReached) {
  Reach(2, 40);
  OpenMap();
  // Control names count stages from 1 while the record counts from 0: stage 2 is the one labelled
  // Label_NameStage_3, with two stretches of dots leading to it.
  for (const char* shown : {"dots_1", "dots_2", "Sel_Maiya", "Lock_Asia", "Lock_Medeval", "Lock_America",
                            "Label_NameStage_3", "PictBoard"}) {
    EXPECT_TRUE(Visible(shown)) << shown;
  }
  for (const char* hidden : {"dots_3", "dots_4", "dots_5", "Sel_Egypt", "Sel_Antique", "Sel_Asia", "Lock_Anticue",
                             "Lock_Maiya", "Oreol_CurrentSel_Maiya", "Label_NameStage_1", "Label_NameStage_4"}) {
    EXPECT_FALSE(Visible(hidden)) << hidden;
  }
  EXPECT_EQ(Place("PictBoard"), (std::pair{378.0f, 153.0f}));

  Raise("OnFocusOreol", "Oreol_CurrentSel_Asia");
  EXPECT_TRUE(Visible("Oreol_CurrentSel_Asia"));
  EXPECT_TRUE(Visible("Label_NameStage_4"));
  // The name under the focus is shown beside the chosen stage's name, and losing the focus takes
  // away only the former.
  EXPECT_TRUE(Visible("Label_NameStage_3"));
  Raise("OnLoseFocusOreol", "Oreol_CurrentSel_Asia");
  EXPECT_FALSE(Visible("Oreol_CurrentSel_Asia"));
  EXPECT_FALSE(Visible("Label_NameStage_4"));
  EXPECT_TRUE(Visible("Label_NameStage_3"));

  // Kept because the lock dialog opens on top, where Find would no longer reach the map's board.
  CZR_Form* map = Top();
  Raise("OnClickOreol", "Oreol_CurrentSel_Asia");
  EXPECT_EQ(TopName(), "Frm_SageLock.frm");
  EXPECT_EQ(player.currentStage, 2);
  EXPECT_EQ(map->FindControl("PictBoard")->Block()->position[0], 378.0f);
  Raise("OnClickStageLock", "Button_StageLock_Ok");
  EXPECT_EQ(TopName(), "Frm_Map.frm");
}

TEST_F(StageMap, AStageWonOpensItsFirstGroupWithEveryLevelOpen) {
  Reach(2, 40);
  OpenMap();
  Raise("OnClickOreol", "Oreol_CurrentSel_Egypt");
  EXPECT_EQ(player.currentStage, 0) << "the first click chooses the stage";
  EXPECT_EQ(Place("PictBoard"), (std::pair{94.0f, 189.0f}));
  EXPECT_TRUE(Visible("Label_NameStage_1"));
  EXPECT_FALSE(Visible("Label_NameStage_3"));
  ASSERT_EQ(TopName(), "Frm_Map.frm");
  Raise("OnClickOreol", "Oreol_CurrentSel_Egypt");
  ASSERT_EQ(TopName(), "Frm_SelLevels.frm") << "the second enters it";
  // The stage entered lies below the highest one, so the selection starts at its first slot rather
  // than at the level reached.
  EXPECT_EQ(GlobalSelGroup, 0);
  EXPECT_EQ(GlobalSelPick, 0);
  for (int group = 0; group < 4; ++group) {
    EXPECT_EQ(GlobalSelGroup, group);
    for (int slot = 1; slot <= 5; ++slot) {
      EXPECT_NE(Find(("PictLevel_" + std::to_string(slot)).c_str())->m_pPicture, nullptr) << group << slot;
    }
    EXPECT_EQ(Find("Button_List_Right")->m_state, group < 3 ? kStateNormal : kStateDisabled) << group;
    // The handler is called directly, so a disabled button does not stop it. The last pass thus
    // clicks right in group 3, and the handler's own limit has to hold the group there.
    Raise("OnLevelSelClRight", "Button_List_Right");
  }
  EXPECT_EQ(GlobalSelGroup, 3) << "no group past the last";
  Raise("OnClickBackSelLevel", "Button_Sel_Back");
  EXPECT_EQ(TopName(), "Frm_Map.frm");
}

TEST_F(StageMap, TheLastLevelStandsAloneInTheLastStagesFifthGroup) {
  Reach(5, 120);
  OpenMap();
  Raise("On_Click_PlayMap", "Button_Map_Play");
  ASSERT_EQ(TopName(), "Frm_SelLevels.frm");
  EXPECT_EQ(GlobalSelGroup, 4);
  EXPECT_EQ(GlobalSelPick, 0);
  // Entering the stage sets its first level, 5 * 20 = 100; the level shown, 120, is set apart from
  // it by group 4 and slot 0.
  EXPECT_EQ(GlobalLevelIndex, 100);
  EXPECT_EQ(Text("LabelNameStage"), "AMERICA");
  EXPECT_EQ(Text("Number_Level_1"), "6-21");
  EXPECT_EQ(Text("NameLevel_1"), "The Golden Crown");
  for (int slot = 2; slot <= 5; ++slot) {
    const std::string number = std::to_string(slot);
    EXPECT_EQ(Text("Number_Level_" + number), "");
    EXPECT_EQ(Text("NameLevel_" + number), "");
    const CZR_Control* picture = Find(("PictLevel_" + number).c_str());
    ASSERT_NE(picture->m_pPicture, nullptr);
    // An empty slot differs from a locked one: it has a picture object with nothing loaded, where
    // a locked slot has a null pointer.
    EXPECT_FALSE(picture->m_pPicture->IsLoaded());
    EXPECT_EQ(Find(("Frame_" + number).c_str())->m_state, kStateDisabled);
  }
  EXPECT_EQ(Find("Frame_1")->m_state, kStateNormal);
  // An empty slot is not selected, so that Play starts only the level shown.
  Raise("OnClickLevels", "PictLevel_2");
  EXPECT_EQ(GlobalSelPick, 0);
  Raise("OnClickPlaySelLevels", "Button_Sel_Play");
  EXPECT_EQ(StartedLevel(), 120);
  // Slot 0 is already the selected one, so this click counts as the second and plays.
  Raise("OnClickLevels", "PictLevel_1");
  EXPECT_EQ(StartedLevel(), 120) << "one click on the selected picture";
}

// A record whose level lies past its completed groups selects the group's last slot; one
// whose stage lies past the last is taken as the last.
TEST_F(StageMap, RecordsOutsideTheTablesStayWithinThem) {
  Reach(0, 30);
  // Replaces the 6 that Reach worked out. Level 30 is then 30 - 5 = 25 slots past the completed
  // group, and the selection is held to slot 4.
  player.completedGroups[0] = 1;
  OpenMap();
  Raise("On_Click_PlayMap", "Button_Map_Play");
  EXPECT_EQ(GlobalSelGroup, 1);
  EXPECT_EQ(GlobalSelPick, 4);
  EXPECT_EQ(Place("Board_Indicator"), (std::pair{500.0f, 385.0f}));
  GlobalSelPick = 9;
  GlobalSelGroup = 9;
  // Opened directly, since going through the map would work out the group and the slot anew and
  // overwrite the two nines.
  forms->OpenForm(session.Id("Frm_SelLevels.frm"));
  EXPECT_EQ(Place("Board_Indicator"), (std::pair{500.0f, 385.0f}));
  EXPECT_EQ(Text("Number_Level_1"), "1-16") << "a group past the last shows the last";
  Raise("OnLevelSelClLeft", "Button_List_Left");
  // The group is brought into range before the step: 9 becomes 3, then 2. Stepping first would
  // give 8, which is still shown as the last group.
  EXPECT_EQ(GlobalSelGroup, 2) << "the group before the one shown";

  PlayerProfile far{};
  InitPlayerProfile(far);
  // Stage 900 is taken as stage 5, whose first level is the 100 expected below. Both numbers fit
  // in 16 bits, so they reach the handlers unchanged.
  far.highestStage = far.currentStage = 900;
  far.highestLevelIndex = 65000;
  session.archive.frame.m_pProfile = &far;
  OpenMap();
  EXPECT_EQ(Place("PictBoard"), (std::pair{111.0f, 478.0f}));
  Raise("On_Click_PlayMap", "Button_Map_Play");
  EXPECT_EQ(GlobalLevelIndex, 100);
  EXPECT_LE(GlobalSelGroup, 4);
  EXPECT_LT(GlobalSelPick, 5);
}

TEST_F(StageMap, PicturesOfOtherNamesAndLevelsPastTheListStartNothing) {
  Reach(0, 7);
  OpenMap();
  Raise("On_Click_PlayMap", "Button_Map_Play");
  ASSERT_EQ(TopName(), "Frm_SelLevels.frm");
  for (const char* name : {"Pict", "PictLevel_", "PictLevel_6", "PictLevel_0", "PictLevel_12"}) {
    // Belongs to no form and carries only a name, which is what the handler has to refuse. The
    // slot stays at the 2 that level 7 selected.
    CZR_Control stray(nullptr, nullptr, nullptr);
    std::strcpy(stray.Block()->name, name);
    Raise("OnClickLevels", &stray);
    EXPECT_EQ(GlobalSelPick, 2) << name;
    EXPECT_EQ(StartedLevel(), -1) << name;
  }
  // Leaves indices 0 to 5, while slot 2 of group 1 still stands for level 7. A start that fails
  // must leave GlobalLevelIndex alone too.
  session.archive.frame.Arrary_Lvl_Game.resize(6);
  GlobalLevelIndex = -1;
  Raise("OnClickLevels", "PictLevel_3");
  EXPECT_EQ(StartedLevel(), -1) << "level 7 is not in a list of six";
  EXPECT_EQ(GlobalLevelIndex, -1);
  Raise("OnClickPlaySelLevels", "Button_Sel_Play");
  EXPECT_EQ(StartedLevel(), -1);
}

TEST_F(StageMap, WithoutAPlayerTheScreensLeadBackToTheMainMenu) {
  session.archive.frame.m_pProfile = nullptr;
  for (const char* event : {"OnClickOreol", "On_Click_PlayMap"}) {
    OpenMap();
    // The comparison goes through std::string to compare the letters; two character pointers would
    // be compared by address.
    Raise(event, event == std::string("OnClickOreol") ? "Oreol_CurrentSel_Egypt" : "Button_Map_Play");
    EXPECT_EQ(TopName(), "Frm_MianForm.frm") << event;
  }
  for (const char* event : {"OnClickLevels", "OnClickPlaySelLevels", "OnLevelSelClRight"}) {
    forms->OpenForm(session.Id("Frm_SelLevels.frm"));
    // The same control serves all three events, buttons' ones included: without a player the way
    // back does not depend on what was clicked.
    Raise(event, "PictLevel_1");
    EXPECT_EQ(TopName(), "Frm_MianForm.frm") << event;
  }
  EXPECT_EQ(StartedLevel(), -1);
}

// The main menu's pictures load as the selection's do, and draw: the continue dialog's
// thumbnail at its control's place, the first screen's picture over the whole screen.
TEST_F(StageMap, TheContinueDialogsThumbnailAndTheFirstScreensPictureDraw) {
  const std::filesystem::path folder = session.archive.scratch.path();
  std::filesystem::create_directories(folder / "DataLevel");
  // Larger than the 240 x 180 it is drawn at, so the count below also proves the scaling. The
  // colour searched for is this one without its alpha byte.
  image_files::Picture green{250, 200, std::vector<std::uint32_t>(250 * 200, 0xFF20C040)};
  ASSERT_TRUE(image_files::WriteFile((folder / "DataLevel" / "ScrLevel_6.bmp").string(), image_files::Bmp24(green)));
  player.runLevelIndex = 6;
  CZR_Control level(nullptr, &input, nullptr);
  std::strcpy(level.Block()->name, "Pictures_Level");
  level.Block()->position[0] = level.Block()->position[1] = 100.0f;
  // The control stands alone, outside any form: its name and the player's runLevelIndex of 6 lead
  // to ScrLevel_6.bmp.
  forms->HandlerServer()->InitForm(&level);
  const controls::Drawn thumbnail = controls::Find(DrawSpriteFrame([&] { level.Draw(); }), 0x20C040);
  EXPECT_EQ(thumbnail.count, 240 * 180);
  EXPECT_EQ(thumbnail.left, 100);
  EXPECT_EQ(thumbnail.top, 100);

  image_files::Picture blue{64, 64, std::vector<std::uint32_t>(64 * 64, 0xFF2040C0)};
  // The name ends in .jpg but the content is a 24-bit bitmap, so the picture loads only if the
  // format is told from the content.
  ASSERT_TRUE(image_files::WriteFile((folder / "loading.jpg").string(), image_files::Bmp24(blue)));
  CZR_Form first(nullptr, &input, &session.archive.frame);
  std::strcpy(first.Block()->name, "Frm_FirstScreen.frm");
  auto picture = std::make_unique<CZR_Control>(&first, &input, nullptr);
  std::strcpy(picture->Block()->name, "Pict");
  first.AddControl(std::move(picture), false);
  const std::filesystem::path before = std::filesystem::current_path();
  // The picture is found through the working directory, which is changed for the InitForm call
  // alone and put back at once, as it is shared by the whole process.
  std::filesystem::current_path(folder);
  forms->HandlerServer()->InitForm(&first);
  std::filesystem::current_path(before);
  EXPECT_EQ(controls::Find(DrawSpriteFrame([&] { first.Draw(); }), 0x2040C0).count, 800 * 600);
}

// The demo's continue dialog shows the run under way with its level's thumbnail; a new game
// leaves it for the map.
TEST_F(StageMap, TheContinueDialogShowsTheRunUnderWayAndANewGameGoesToTheMap) {
  const std::filesystem::path folder = session.archive.scratch.path() / "DataLevel";
  std::filesystem::create_directories(folder);
  image_files::Picture green{250, 200, std::vector<std::uint32_t>(250 * 200, 0xFF20C040)};
  ASSERT_TRUE(image_files::WriteFile((folder / "ScrLevel_2.bmp").string(), image_files::Bmp24(green)));
  player.runScore = 1250;
  // Counted from 0, so the dialog calls it level 3 and takes its thumbnail from ScrLevel_2.bmp.
  player.runLevelIndex = 2;
  forms->OpenForm(session.Id("Frm_MianForm.frm"));
  Raise("OnClickPlayGame", "Button_Play");
  ASSERT_EQ(TopName(), "Frm_ContinueGame.frm");
  EXPECT_EQ(Text("Label_LevelName"), "Stage 1, level 3: Bursting Waters");
  EXPECT_EQ(Text("Label_ScoreNUm"), "Score 1250");
  EXPECT_TRUE(Find("Pictures_Level")->m_pPicture->IsLoaded());
  const controls::Drawn drawn = controls::Find(DrawSpriteFrame([&] { forms->Render(); }), 0x20C040);
  EXPECT_EQ(drawn.count, 240 * 180);
  EXPECT_EQ(drawn.left, 280);
  EXPECT_EQ(drawn.top, 180);
  Raise("On_Click_NewGameDialog", "Button_NewGame");
  EXPECT_EQ(TopName(), "Frm_Map.frm");
  // The new game has ended the run: its score is cleared in the player's record, not just left off
  // the screen.
  EXPECT_EQ(player.runScore, 0);
}

// The thumbnail the frame took of a level shows in its slot, 240 x 180 at the picture's place
// (under its number and its name).
TEST_F(StageMap, ALevelsThumbnailShowsInItsSlot) {
  const std::filesystem::path folder = session.archive.scratch.path() / "DataLevel";
  std::filesystem::create_directories(folder);
  image_files::Picture green{250, 200, std::vector<std::uint32_t>(250 * 200, 0xFF20C040)};
  // Level 6 is slot 1 of group 1, the control PictLevel_2; its neighbour PictLevel_1 is level 5,
  // for which no file is written.
  ASSERT_TRUE(image_files::WriteFile((folder / "ScrLevel_6.bmp").string(), image_files::Bmp24(green)));
  Reach(0, 7);
  OpenMap();
  Raise("On_Click_PlayMap", "Button_Map_Play");
  ASSERT_EQ(TopName(), "Frm_SelLevels.frm");
  EXPECT_TRUE(Find("PictLevel_2")->m_pPicture->IsLoaded());
  EXPECT_FALSE(Find("PictLevel_1")->m_pPicture->IsLoaded()) << "level 5 has no thumbnail";
  const controls::Drawn drawn = controls::Find(DrawSpriteFrame([&] { forms->Render(); }), 0x20C040);
  // The whole picture would be 43200 pixels, but the texts drawn over it hide some, so only a
  // lower bound of 30000 is asked for.
  EXPECT_GT(drawn.count, 200 * 150);
  EXPECT_NEAR(drawn.left, 295, 2);
  EXPECT_NEAR(drawn.top, 165, 2);
  // The last of 240 columns that begin at 295 is 295 + 239 = 534.
  EXPECT_NEAR(drawn.right, 295 + 239, 3);
  EXPECT_GE(drawn.bottom, 165 + 145) << "the name strip covers the picture's foot";
}

}  // namespace
