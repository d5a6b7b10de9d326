// The demo game's result screens and hall of fame as its data makes them: the forms packed
// from their descriptions, opened through the form manager and run frame by frame, their
// labels read back; the insertion of a run into the hall of fame.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Kernel/GraphDeviceTest.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_HallOfFame.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_LevelStatistics.h"
#include "forms/ZR_ResultTexts.h"

namespace {

// Runs the real forms on a graphics device with a sound session, fonts and input. The tests set
// the frame, player and save fields a finished level would leave, open a form and read its labels
// back.
struct ResultScreens : GraphDeviceTest {
  void SetUp() override {
    // The base set-up comes first, and its tear-down comes last, so that the device is there for
    // as long as forms are.
    GraphDeviceTest::SetUp();
    CZR_GameMainFrame& frame = session.archive.frame;
    Show(frame);
    frame.m_pInputManager = &input;
    // The joystick is wired straight to the input manager, so a test presses a button by writing
    // to its array.
    input.m_pDInput = &joystick;
    frame.m_pFontServer = &fonts;
    frame.m_pSave = &save;
    // The save block, the profile and the hall of fame get their starting values before a form can
    // open, because the screens read best times, names and rows from them.
    InitSaveBlock(save);
    InitPlayerProfile(player);
    std::strcpy(player.name, "Ada");
    frame.m_pProfile = &player;
    InitHallOfFame(frame.m_HallOfFame);
    forms = std::make_unique<CZR_FormManager>(&frame);
    frame.m_pFormManager = forms.get();
    // Statistics lines are kept outside the fixture and would otherwise still hold those of an
    // earlier test.
    ClearStatistics();
  }
  void TearDown() override {
    // The forms go before anything else, while the session, the fonts and the device they were
    // made with still exist.
    forms.reset();
    GlobalLevelIndex = 0;
    GlobalGameScore = 0;
    GlobalNewHallOfFameEntry = GlobalOpenHallOfFame = GlobalNewRunPending = 0;
    GlobalNewHallOfFameRow = 0;
    LifePrizesDropped = LivesLostCount = 0;
    GlobalBonusCountUp = BonusCountUp{};
    ClearStatistics();
    GraphDeviceTest::TearDown();
  }
  CZR_GameMainFrame& Frame() { return session.archive.frame; }
  // Gives the form on top after the open, or null when there is none, which the tests assert on
  // before they read labels.
  CZR_Form* Open(const char* name) {
    forms->OpenForm(session.Id(name));
    return forms->Top();
  }
  // Null when no form is open, when the name is not found, and also when the control found is not
  // a label.
  CZR_Label* Label(const char* name) const {
    return forms->Top() ? dynamic_cast<CZR_Label*>(forms->Top()->FindControl(name)) : nullptr;
  }
  std::string Text(const char* name) const {
    const CZR_Label* label = Label(name);
    return label && label->m_pText ? label->m_pText : "(none)";
  }
  // One frame of the open form of dt ms.
  void RunFrame(float dt) {
    // The step is given both in the frame and as the argument, so that whatever reads either one
    // sees the same time pass.
    Frame().m_fFrameTime = dt;
    forms->UpdateTopForm(dt);
  }
  // A level of the index played in the time, for the score and the counts.
  void Played(int index, float ms, std::int32_t score = 1200) {
    // Nothing is played: this writes the fields a level leaves behind. The two counts come back as
    // 2 prizes and 9 bricks on the result screen.
    GlobalLevelIndex = index;
    Frame().m_fLevelTime = ms;
    Frame().m_nLevelScore = score;
    Frame().m_nLevelStat1 = 2;
    Frame().m_nLevelStat2 = 9;
    std::strcpy(Frame().m_szLevelName, "The Lone Brick");
  }

  // The session stands before the input manager and the fonts because both are built from its
  // frame. Members are built in this order and destroyed in reverse.
  SoundSession session{formats::ReadManifest(ZR_DEMO_MANIFEST)};
  CZR_InputManager input{session.archive.frame};
  CZR_DirectInput joystick;
  CZR_FontServer fonts{&session.archive.frame};
  SaveBlock save{};
  PlayerProfile player{};
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_F(ResultScreens, AWonLevelShowsItsResultsAndCountsItsBonusUpIntoTheScore) {
  Played(3, 40500.0f);  // 59 s expected
  ASSERT_NE(Open("Frm_LevelComplited.frm"), nullptr);
  EXPECT_NE(Text("LabelCongrl").find("The Lone Brick"), std::string::npos) << Text("LabelCongrl");
  EXPECT_EQ(Text("Label_StScore"), "Score: 1200");
  EXPECT_EQ(Text("Label_StTime"), "Your time: 0:40");
  EXPECT_EQ(Text("Label_AceTime"), "Expected time:  0:59");
  EXPECT_EQ(Text("Label_StPrieze"), "Prizes caught: 2");
  EXPECT_EQ(Text("Label_StBrick"), "Bricks broken: 9");
  EXPECT_EQ(Text("Label_Bonus"), "Time bonus: +0");
  // The top byte is the alpha, 0 at this point, and the lower three are the colour of a bonus that
  // was earned.
  EXPECT_EQ(Label("Label_Bonus")->Block()->colour, 0x001AFF36u) << "its fade-in brings the alpha up";
  EXPECT_EQ(Text("Label_BestTime"), "Best time:  0:40") << "the first completion sets the best time";
  EXPECT_EQ(Text("Label_NameBestTime"), "Ada");

  // Nothing for 700 ms, then ticks at least 50 ms apart up to the whole bonus.
  float elapsed = 0.0f;
  std::string shown = Text("Label_Bonus");
  std::vector<float> changes;
  // Time is measured at the ends of 16 ms frames, so a change can only be seen at a multiple of
  // 16. The first one past 700 ms is at 704, after 44 frames.
  while (elapsed < 3000.0f) {
    RunFrame(16.0f);
    elapsed += 16.0f;
    if (Text("Label_Bonus") != shown) changes.push_back(elapsed), shown = Text("Label_Bonus");
  }
  ASSERT_FALSE(changes.empty());
  EXPECT_GT(changes.front(), 700.0f);
  // With gaps in steps of 16 ms, a 50 ms tick can show as 48 or 64. The bound is 48, three whole
  // frames, the largest multiple that is not above 50.
  for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_GE(changes[i] - changes[i - 1], 48.0f);
  // The 40.5 s count as 40: 59 - 40 = 19 s saved at 20 points each give 380. Counting the half
  // second would give 370.
  EXPECT_EQ(Text("Label_Bonus"), "Time bonus: +380");
  // The score label rises with the bonus: 1200 + 380 = 1580.
  EXPECT_EQ(Text("Label_StScore"), "Score: 1580");
  EXPECT_FALSE(GlobalBonusCountUp.running);
  // The whole bonus is still stored after the count has ended, because Next adds it to the game's
  // score when it is pressed.
  EXPECT_EQ(GlobalBonusCountUp.bonus, 380);
}

TEST_F(ResultScreens, ALevelSlowerThanExpectedShowsNoBonusAndCountsNothing) {
  Played(3, 65000.0f);
  Open("Frm_LevelComplited.frm");
  EXPECT_EQ(Text("Label_Bonus"), "Too slow for a time bonus");
  EXPECT_EQ(Label("Label_Bonus")->Block()->colour, 0x00FCEA85u);
  // 100 frames of 20 ms are 2 s, well past the 700 ms after which a bonus would start to count.
  for (int i = 0; i < 100; ++i) RunFrame(20.0f);
  EXPECT_EQ(Text("Label_Bonus"), "Too slow for a time bonus");
  EXPECT_EQ(Text("Label_StScore"), "Score: 1200");
  EXPECT_EQ(GlobalBonusCountUp.bonus, 0);
}

TEST_F(ResultScreens, TimesShowHoursOnlyFromAnHourOn) {
  // 3725 s are 1 h, 2 min and 5 s, with both lower parts padded to two digits. 600999 ms lose
  // their fraction and read 10:00, and below an hour the minutes come first without padding.
  const struct {
    float ms;
    const char* text;
  } cases[] = {{3725000.0f, "Your time: 1:02:05"}, {65000.0f, "Your time: 1:05"}, {600999.0f, "Your time: 10:00"}};
  for (const auto& c : cases) {
    Played(3, c.ms);
    Open("Frm_LevelComplited.frm");
    EXPECT_EQ(Text("Label_StTime"), c.text);
    // The texts are filled when the form opens, so each case closes it and the next one opens it
    // anew.
    forms->CloseTopForm();
  }
}

// The cases depend on their order: all play level index 7 against the same save block, and each
// starts from the best time the one before it left.
TEST_F(ResultScreens, TheBestTimeAndItsHolderChangeOnlyForAFasterCompletion) {
  const struct {
    const char* player;
    float ms;
    const char* best;
    const char* holder;
  } cases[] = {
      {"Ada", 50000.0f, "Best time:  0:50", "Ada"},  // the first completion
      {"Bob", 55000.0f, "Best time:  0:50", "Ada"},  // slower: kept
      {"Cy", 45000.0f, "Best time:  0:45", "Cy"},    // faster: replaced
  };
  for (const auto& c : cases) {
    std::strcpy(player.name, c.player);
    Played(7, c.ms);
    Open("Frm_LevelComplited.frm");
    EXPECT_EQ(Text("Label_BestTime"), c.best) << c.player;
    EXPECT_EQ(Text("Label_NameBestTime"), c.holder) << c.player;
    forms->CloseTopForm();
  }
  // A name of 255 characters is cut to the holder's 127, and the next level's holder stays.
  std::memset(player.name, 'x', 255);
  player.name[255] = '\0';
  // The holder of level 8 lies right behind that of level 7 in the array, so a name written past
  // its 128 bytes would show up here.
  std::strcpy(save.bestTimeHolders[8], "Dee");
  // One second beats the 45 s on record, so the holder is replaced and the long name really is
  // copied.
  Played(7, 1000.0f);
  Open("Frm_LevelComplited.frm");
  EXPECT_EQ(std::string(save.bestTimeHolders[7]), std::string(127, 'x'));
  EXPECT_STREQ(save.bestTimeHolders[8], "Dee");
}

TEST_F(ResultScreens, TheLevelResultAddsAStatisticsLineAndTheStageResultClearsItsCounters) {
  player.runLevelIndex = 19;
  player.runLives = 2;
  player.runScore = 5000;
  LifePrizesDropped = 3;
  LivesLostCount = 4;
  Played(19, 40000.0f, 700);  // 61 s expected
  ASSERT_NE(Open("Frm_StageComplited.frm"), nullptr);
  EXPECT_EQ(Text("LabelCongrl"), "Egypt is conquered!\nAntiquity awaits.");
  // The icon is that of the stage to come, Antiquity, while the text above still speaks of Egypt,
  // the stage just won.
  EXPECT_EQ(forms->Top()->FindControl("ImageStage")->Block()->resourceId, session.Id("T_ICON_Antiquity.tex"));
  EXPECT_EQ(Text("Label_Bonus"), "Time bonus: +0");
  // The counters are cleared only after the line has taken them, as its last two values, 3 and 4,
  // show further down.
  EXPECT_EQ(LifePrizesDropped, 0);
  EXPECT_EQ(LivesLostCount, 0);
  // The lines stay in memory until they are flushed, so the log can be read only after this call.
  FlushStatistics();
  std::ostringstream log;
  log << std::ifstream(session.archive.scratch.path() / "Exception.log").rdbuf();
  // Stage 1 level 20, 0 min 40 s, 2 lives, run score 5000, level score 700, bonus 420, 3 life
  // prizes and 4 lives lost. The bonus is (61 - 40) * 20, already whole although its label still
  // shows +0.
  EXPECT_NE(log.str().find("1_20 | 0 | 40 | 2 | 5000 | 700 | 420 | 3 | 4\n"), std::string::npos) << log.str();

  // The last stage has no row of its own in the icon table: no icon changes, nothing breaks.
  forms->CloseTopForm();
  player.currentStage = 5;
  Played(119, 40000.0f);
  // Closing keeps the form in the cache, so the icon set by the first opening can be read here and
  // compared after the second.
  const ResourceID icon = forms->CachedForm(session.Id("Frm_StageComplited.frm"))->FindControl("ImageStage")->Block()->resourceId;
  Open("Frm_StageComplited.frm");
  EXPECT_EQ(forms->Top()->FindControl("ImageStage")->Block()->resourceId, icon);
  EXPECT_EQ(Text("Label_StScore"), "Score: 1200");
}

TEST_F(ResultScreens, TheRunsEndShowsItsTotalsAndSpacePressesNextWhereTheJoystickDoesNot) {
  // The totals come from the player's profile. No level is set up in this test, so a screen that
  // read the frame's fields would show other numbers.
  player.totalScore = 4321;
  player.totalTime = 125000.0f;
  player.totalPrizes = 6;
  player.totalBricks = 77;
  ASSERT_NE(Open("Frm_GameOver.frm"), nullptr);
  EXPECT_EQ(Text("Label_StScore"), "Total score: 4321");
  EXPECT_EQ(Text("Label_StTime"), "Total time: 2:05");
  EXPECT_EQ(Text("Label_StPrieze"), "Prizes caught: 6");
  EXPECT_EQ(Text("Label_StBrick"), "Bricks broken: 77");

  const struct {
    const char* form;
    const char* label;
    bool space;
    // A negative value means the label stays where it was, which is checked against the position
    // read before the frame.
    float x, y;  // where it stands afterwards
  } cases[] = {
      {"Frm_GameOver.frm", "NextLevelLavel", false, -1, -1},  // the joystick: not moved
      {"Frm_GameOver.frm", "NextLevelLavel", true, 118, 321},
      {"Frm_LevelComplited.frm", "NextLevelLavel", false, 44, 414},
      {"Frm_StageComplited.frm", "NextLevelLavel", false, 44, 521},
      {"Frm_GameComplite.frm", "LabelGameCompl", true, 268, 518},
  };
  for (const auto& c : cases) {
    Open(c.form);
    // This points into the control's own block, so after the frame it holds the new place. The old
    // one has to be copied out first.
    float* position = forms->Top()->FindControl(c.label)->Block()->position;
    const float x = position[0], y = position[1];
    // Exactly one of the two inputs is down in each case. A press shows as the Next label moving,
    // so the label tells which input the form listens to.
    input.m_Keys[32] = c.space ? 1 : 0;
    joystick.m_JoystickButtons[0] = c.space ? 0 : 1;
    RunFrame(16.0f);
    EXPECT_EQ(position[0], c.x < 0 ? x : c.x) << c.form << (c.space ? " space" : " joystick");
    EXPECT_EQ(position[1], c.y < 0 ? y : c.y) << c.form;
    // Both are released again, or the next case would start with the wrong input held.
    input.m_Keys[32] = 0;
    joystick.m_JoystickButtons[0] = 0;
    forms->CloseTopForm();
  }
}

// Rows of the scores given from row 0, the rest 0.
void Scores(HallOfFame& rows, std::initializer_list<std::uint32_t> scores) {
  // Clearing first makes each call independent of the rows left by the last one. The list may not
  // be longer than the table.
  InitHallOfFame(rows);
  std::size_t row = 0;
  for (const std::uint32_t score : scores) {
    rows[row].score = score;
    std::snprintf(rows[row].playerName, sizeof rows[row].playerName, "P%zu", row);
    ++row;
  }
}

TEST_F(ResultScreens, ARunGoesAboveTheFirstLowerScoreAndTheRowsBelowMoveDown) {
  const struct {
    std::int32_t score;
    int row;  // -1: not inserted
  } cases[] = {{950, 0}, {600, 4}, {601, 3}, {1, 5}, {0, -1}};
  // A run has to beat a row to take its place: 600 goes below the equal 600 into row 4, while 601
  // takes row 3. 1 beats the first empty row, 5, and 0 beats none, so it is not inserted.
  for (const auto& c : cases) {
    HallOfFame& rows = Frame().m_HallOfFame;
    Scores(rows, {900, 800, 700, 600, 500, 0, 0, 0, 0, 0});
    // A full copy, since the insertion changes the rows in place and the moved ones are compared
    // with it byte by byte.
    const HallOfFame before = rows;
    GlobalNewHallOfFameEntry = GlobalOpenHallOfFame = 0;
    // Starts at 1 so that an insertion can be seen to clear it, and a refused run to leave it.
    GlobalNewRunPending = 1;
    player.runScore = c.score;
    player.totalTime = 90000.0f;
    player.currentStage = 0;
    Frame().m_nLevelInStage = 3;
    GlobalLevelIndex = 2;
    InsertHallOfFame(Frame());
    if (c.row < 0) {
      EXPECT_EQ(std::memcmp(&rows, &before, sizeof rows), 0);
      EXPECT_EQ(GlobalNewHallOfFameEntry, 0);
      EXPECT_EQ(GlobalNewRunPending, 1);
      continue;
    }
    EXPECT_EQ(GlobalNewHallOfFameRow, c.row) << c.score;
    EXPECT_EQ(GlobalNewHallOfFameEntry, 1);
    EXPECT_EQ(GlobalOpenHallOfFame, 1);
    EXPECT_EQ(GlobalNewRunPending, 0);
    const HallOfFameRecord& record = rows[static_cast<std::size_t>(c.row)];
    EXPECT_STREQ(record.playerName, "Ada");
    // Stage 0 and the third level in it read "Egypt 1-3". The level number below comes from the
    // level index instead, 2 + 1.
    EXPECT_STREQ(record.stageText, "Egypt 1-3");
    EXPECT_EQ(record.score, static_cast<std::uint32_t>(c.score));
    EXPECT_EQ(record.levelNumber, 3);
    EXPECT_EQ(record.time, 90000.0f);
    // Each row below the new one must equal the row that stood one higher before, so the last row
    // falls off the table.
    for (std::size_t row = static_cast<std::size_t>(c.row) + 1; row < rows.size(); ++row) {
      EXPECT_EQ(std::memcmp(&rows[row], &before[row - 1], sizeof rows[row]), 0) << c.score << " row " << row;
    }
  }
  // After a won game the record reads the winner's text and level 122.
  Scores(Frame().m_HallOfFame, {900});
  player.runScore = 99999;
  player.wonThisRun = 1;
  InsertHallOfFame(Frame());
  EXPECT_STREQ(Frame().m_HallOfFame[0].stageText, "WINNER");
  EXPECT_EQ(Frame().m_HallOfFame[0].levelNumber, 122);
  // Without a player nothing changes.
  Frame().m_pProfile = nullptr;
  // The insertion just above raised the flag, so it has to be lowered to show that this call does
  // not raise it.
  GlobalNewHallOfFameEntry = 0;
  InsertHallOfFame(Frame());
  EXPECT_EQ(GlobalNewHallOfFameEntry, 0);
}

TEST_F(ResultScreens, TheHallOfFameHighlightsOnlyTheNewRecord) {
  Scores(Frame().m_HallOfFame, {900, 800});
  Frame().m_HallOfFame[0].time = 65000.0f;
  std::strcpy(Frame().m_HallOfFame[0].stageText, "Egypt 1-5");
  const CZR_Font* normal = fonts.GetFont(session.Id("Font_MenuText.fnt"));
  const CZR_Font* highlight = fonts.GetFont(session.Id("Font_GameField_Sel.fnt"));
  ASSERT_NE(highlight, nullptr);

  // After an insertion into row 1: its four cells white in the highlight font, the rest gold.
  GlobalNewHallOfFameEntry = 1;
  // The stored row counts from 0 and the labels from 1, so row 1 lights the labels ending in 2.
  GlobalNewHallOfFameRow = 1;
  ASSERT_NE(Open("Frm_HallOfFame.frm"), nullptr);
  EXPECT_EQ(Text("Label_Name_1"), "P0");
  EXPECT_EQ(Text("Label_Stage_1"), "Egypt 1-5");
  EXPECT_EQ(Text("Label_Score_1"), "900");
  EXPECT_EQ(Text("Label_Time_1"), " 1:05");
  EXPECT_EQ(Text("Label_Name_3"), " ") << "an empty row shows blanks";
  EXPECT_EQ(Text("Label_Score_3"), " ");
  // This row has a score of 800 but a time of 0, and a time of 0 shows as a blank even in a filled
  // row.
  EXPECT_EQ(Text("Label_Time_2"), " ");
  for (const char* column : {"Label_Name_", "Label_Stage_", "Label_Score_", "Label_Time_"}) {
    for (int row = 1; row <= 10; ++row) {
      const CZR_Label* label = Label((column + std::to_string(row)).c_str());
      ASSERT_NE(label, nullptr) << column << row;
      const bool lit = row == 2;
      EXPECT_EQ(label->Block()->colour, lit ? 0xFFFFFFFFu : 0xFFFCEA85u) << column << row;
      EXPECT_EQ(label->m_pFont, lit ? highlight : normal) << column << row;
    }
  }
  forms->CloseTopForm();

  // Opened from the menu: the names orange, the other columns gold, no highlight left over.
  GlobalNewHallOfFameEntry = 0;
  Open("Frm_HallOfFame.frm");
  for (int row = 1; row <= 10; ++row) {
    const std::string number = std::to_string(row);
    EXPECT_EQ(Label(("Label_Name_" + number).c_str())->Block()->colour, 0xFFFF9A35u) << row;
    EXPECT_EQ(Label(("Label_Time_" + number).c_str())->Block()->colour, 0xFFFCEA85u) << row;
    EXPECT_EQ(Label(("Label_Stage_" + number).c_str())->m_pFont, normal) << row;
  }
}

}  // namespace
