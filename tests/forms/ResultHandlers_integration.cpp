// The result screens over an archive of texts that hold '%' signs, and the game-over Next
// with and without a player.
#include <gtest/gtest.h>

#include <cstring>

#include "FormSession.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_LevelSwitchDeferral.h"
#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_HallOfFame.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_ResultTexts.h"
#include "formats/Payloads.h"

namespace {

formats::FormControlFields Labelled(const char* name) { return forms_test::Control(kControlTypeLabel, name); }

// The archive's entry ids are passed in but not needed, since none of these labels refers to a
// text of its own. The result screens fill them when they open.
forms_test::FormFiles Forms(const forms_test::EntryIds&) {
  forms_test::FormFiles files;
  files.emplace_back("Frm_LevelComplited.frm",
                     formats::FormBytes(forms_test::Form({Labelled("Label_StTime"), Labelled("Label_Bonus"),
                                                          Labelled("Label_StScore"), Labelled("LabelCongrl")})));
  files.emplace_back("Frm_GameOver.frm", formats::FormBytes(forms_test::Form({Labelled("Label_StTime")})));
  return files;
}

// Texts whose '%' signs are no formats of the screens'.
void Texts(formats::ArchiveWriter& writer) {
  writer.Group("ResultTexts", CZR_MessageServer::kTypeKey);
  // The first three patterns come back whole, with the value joined on behind them, so "Time
  // %d%s:" and 40 seconds read "Time %d%s: 0:40". Used as a printf format, a %s or %n in them
  // would read or write through an argument that is not there.
  writer.Entry("Str_St_Time.msg", formats::MessageBytes({{1033, "Time %d%s:"}}));
  writer.Entry("Str_St_TimeGameOver.msg", formats::MessageBytes({{1033, "All %n%x:"}}));
  writer.Entry("Str_LabelBonusScore.msg", formats::MessageBytes({{1033, "Bonus %s 100%"}}));
  // Only the first %d takes the score. The second stays and "%%" is not folded into one sign, so a
  // score of 10 gives "10 pts %d%%".
  writer.Entry("Str_St_Score.msg", formats::MessageBytes({{1033, "%d pts %d%%"}}));
  writer.Entry("Congr_L_1.msg", formats::MessageBytes({{1033, "%s %s %d"}}));
  // All five congratulations hold the same pattern, so the expected label is the same whichever of
  // them a screen shows.
  for (int i = 2; i <= 5; ++i) writer.Entry("Congr_L_" + std::to_string(i) + ".msg", formats::MessageBytes({{1033, "%s %s %d"}}));
  // The blank before the level numbers belongs to this text, which is why "Eg%dpt%s " and "1-4"
  // join to "Eg%dpt%s 1-4".
  writer.Entry("txt_Egypt.msg", formats::MessageBytes({{1033, "Eg%dpt%s "}}));
}

void Events(formats::ArchiveWriter& writer) {
  writer.Group("ResultEvents", kEventNameTypeKey);
  // An event needs no payload. Its entry exists to give the name an id, by which the handler
  // server finds the handler.
  writer.Entry("OnClickNextLevel", {});
}

struct ResultHandlers : ::testing::Test {
  // The frame gets no player here. Each test sets m_pProfile itself or leaves it out, which is the
  // case the game-over tests compare.
  ResultHandlers() {
    CZR_GameMainFrame& frame = session.archive.frame;
    forms = std::make_unique<CZR_FormManager>(&frame, std::make_unique<CZR_HandlerServer>(&frame));
    frame.m_pFormManager = forms.get();
    InitPlayerProfile(player);
    std::strcpy(player.name, "Ada %s%d");
    InitHallOfFame(frame.m_HallOfFame);
  }
  // These globals outlive the fixture, so a score, flag or bonus left set would carry into the
  // next test.
  ~ResultHandlers() override {
    GlobalLevelIndex = 0;
    GlobalGameScore = 0;
    GlobalNewHallOfFameEntry = GlobalOpenHallOfFame = GlobalNewRunPending = 0;
    GlobalBonusCountUp = BonusCountUp{};
  }
  // A missing form, label or text gives "(none)", so it fails as an unequal string and not as a
  // null access.
  std::string Text(const char* label) const {
    const auto* shown = forms->Top() ? dynamic_cast<const CZR_Label*>(forms->Top()->FindControl(label)) : nullptr;
    return shown && shown->m_pText ? shown->m_pText : "(none)";
  }
  // Next pressed; the level it switches to, kept as a switch asked for inside the level loop.
  std::optional<ResourceID> NextLevel() {
    // The scope has to live until the switch is taken below: while it stands, the handler's
    // request is kept instead of carried out. Without a request the result is nullopt.
    const LevelLoopScope keepSwitches;
    CZR_HandlerServer& server = *forms->HandlerServer();
    (server.*server.GetHandler(session.Id("OnClickNextLevel")))(nullptr);
    return TakeKeptLevelSwitch();
  }

  forms_test::FormSession session{Forms, Texts, Events};
  PlayerProfile player{};
  // Declared last and so destroyed first, while the session and the player that the forms work on
  // still exist.
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_F(ResultHandlers, ArchiveTextsAreJoinedToTheirNumbersAndShowTheirPercentSigns) {
  CZR_GameMainFrame& frame = session.archive.frame;
  frame.m_pProfile = &player;
  GlobalLevelIndex = 3;
  frame.m_fLevelTime = 40000.0f;
  frame.m_nLevelScore = 10;
  // The level name is a value put into the congratulation's first %s. Its own "%d%n" must come out
  // as it is and not be read as further specifiers.
  std::strcpy(frame.m_szLevelName, "%d%n");
  forms->OpenForm(session.Id("Frm_LevelComplited.frm"));
  EXPECT_EQ(Text("Label_StTime"), "Time %d%s: 0:40");
  EXPECT_EQ(Text("Label_Bonus"), "Bonus %s 100% +0");
  EXPECT_EQ(Text("Label_StScore"), "10 pts %d%%");
  EXPECT_EQ(Text("LabelCongrl"), "%d%n %s %d");
  // 200 frames of 20 ms make 4 s, enough for the count to reach the whole bonus. Level index 3 is
  // expected to take 59 s, and the 19 s saved are worth 380 points, 20 for each.
  for (int i = 0; i < 200; ++i) {
    frame.m_fFrameTime = 20.0f;
    forms->UpdateTopForm(20.0f);
  }
  EXPECT_EQ(Text("Label_Bonus"), "Bonus %s 100% +380");

  // The game-over screen shows the player's total time, 65 s as 1:05, and not the 40 s still set
  // as the level's time.
  player.totalTime = 65000.0f;
  forms->OpenForm(session.Id("Frm_GameOver.frm"));
  EXPECT_EQ(Text("Label_StTime"), "All %n%x: 1:05");

  player.currentStage = 0;
  frame.m_nLevelInStage = 4;
  EXPECT_EQ(HallOfFameStageText(frame, player), "Eg%dpt%s 1-4");
  player.currentStage = 9;
  EXPECT_EQ(HallOfFameStageText(frame, player), "Eg%dpt%s 1-4") << "a stage past the words takes the first";
  // The player is destroyed before the session that owns the frame, so the frame lets go of it
  // first.
  frame.m_pProfile = nullptr;
}

TEST_F(ResultHandlers, NextAfterTheLastLifeRecordsThePlayersRun) {
  CZR_GameMainFrame& frame = session.archive.frame;
  frame.m_pProfile = &player;
  frame.m_bGameOver = 1;
  GlobalGameScore = 2500;
  GlobalLevelIndex = 4;
  // The player's runScore is not set here, yet the record below must hold 2500 and runScore must
  // end at 0. The score is therefore entered before the run is cleared.
  player.totalScore = 2500;
  EXPECT_EQ(NextLevel(), session.Id("Lvl_MainInterface.lvl"));
  EXPECT_EQ(frame.m_HallOfFame[0].score, 2500u);
  EXPECT_STREQ(frame.m_HallOfFame[0].playerName, "Ada %s%d");
  // Level numbers count from 1, so index 4 is recorded as 5. The index itself is 0 by the end, so
  // the record has to be made before the reset.
  EXPECT_EQ(frame.m_HallOfFame[0].levelNumber, 5);
  EXPECT_EQ(GlobalNewHallOfFameEntry, 1);
  EXPECT_EQ(GlobalOpenHallOfFame, 1);
  EXPECT_EQ(GlobalNewRunPending, 0) << "the hall of fame starts the new run when it closes";
  EXPECT_EQ(player.runScore, 0);
  EXPECT_EQ(player.totalScore, 0u);
  EXPECT_EQ(GlobalLevelIndex, 0);
  frame.m_bGameOver = 0;
  frame.m_pProfile = nullptr;
}

TEST_F(ResultHandlers, NextAfterTheLastLifeWithoutAPlayerOnlyLeaves) {
  CZR_GameMainFrame& frame = session.archive.frame;
  frame.m_bGameOver = 1;
  GlobalGameScore = 2500;
  GlobalLevelIndex = 4;
  EXPECT_EQ(NextLevel(), session.Id("Lvl_MainInterface.lvl"));
  // The same score as in the test above leaves the first row empty: without a player no record is
  // made and no flag is raised, but the switch to the main interface still happens.
  EXPECT_EQ(frame.m_HallOfFame[0].score, 0u);
  EXPECT_EQ(GlobalNewRunPending, 0);
  EXPECT_EQ(GlobalOpenHallOfFame, 0);
  frame.m_bGameOver = 0;
}

// Next after a won level plays the next entry of the missions, adding the bonus; from the
// last entry, or an index past them, the first level by its name (which this archive lacks).
TEST_F(ResultHandlers, NextAfterAWonLevelPlaysTheNextLevelOfTheMissions) {
  CZR_GameMainFrame& frame = session.archive.frame;
  frame.m_pProfile = &player;
  // These ids are only compared and never loaded, so they need no entries in the archive.
  frame.Arrary_Lvl_Game = {MakeResourceID(40, 0), MakeResourceID(40, 1), MakeResourceID(40, 2)};
  GlobalBonusCountUp.bonus = 380;
  GlobalGameScore = 1000;
  GlobalLevelIndex = 1;
  EXPECT_EQ(NextLevel(), MakeResourceID(40, 2));
  EXPECT_EQ(GlobalLevelIndex, 2);
  EXPECT_EQ(GlobalGameScore, 1380);
  EXPECT_EQ(player.highestLevelIndex, 2);
  // Of three entries index 2 is the last and 50 lies far past them. Both fall back to the first
  // level's name, which has no id here, so no switch is kept, yet the index still returns to 0.
  for (const int index : {2, 50}) {
    GlobalLevelIndex = index;
    EXPECT_EQ(NextLevel(), std::nullopt) << index;
    EXPECT_EQ(GlobalLevelIndex, 0) << index;
  }
  frame.m_pProfile = nullptr;
}

}  // namespace
