// The result screens' arithmetic: the level advance over the player's progress, and the
// time bonus with its count-up.
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_LevelAdvance.h"
#include "forms/ZR_ResultTexts.h"

namespace {

constexpr std::size_t kAllLevels = 121;

struct LevelAdvanceTest : ::testing::Test {
  LevelAdvanceTest() { InitPlayerProfile(player); }
  ~LevelAdvanceTest() override {
    GlobalLevelIndex = 0;
    GlobalGameScore = 0;
    LivesLeft = 0;
  }
  PlayerProfile player{};
};

TEST_F(LevelAdvanceTest, EachAdvanceOpensWhatItsLevelReaches) {
  struct Case {
    int from;
    int groupStage;        // the stage whose completed groups change, -1 for none
    int groups;            // its completed groups after the advance
    int currentStage;
    int highestStage;
    std::vector<int> open;  // the stages open after it (1 to 5)
  } cases[] = {
      {3, -1, 0, 0, 0, {}},
      {4, 0, 1, 0, 0, {}},          // level 5 starts the second group
      {14, 0, 3, 0, 0, {}},
      {19, 0, 4, 1, 1, {1}},        // the stage's last level opens the next stage
      {39, 1, 4, 2, 2, {1, 2}},
      {99, 4, 4, 5, 5, {1, 2, 3, 4, 5}},
      {104, 5, 1, 5, 5, {1, 2, 3, 4, 5}},
      {119, 5, 4, 5, 5, {1, 2, 3, 4, 5}},  // to the last level: the stage stays 5
  };
  for (const Case& c : cases) {
    InitPlayerProfile(player);
    GlobalLevelIndex = c.from;
    LivesLeft = 4;
    GlobalGameScore = 1000;
    const LevelAdvance next = AdvanceLevel(&player, kAllLevels, 380);
    EXPECT_FALSE(next.restart) << c.from;
    EXPECT_EQ(next.index, static_cast<std::size_t>(c.from + 1)) << c.from;
    EXPECT_EQ(GlobalLevelIndex, c.from + 1);
    EXPECT_EQ(player.highestLevelIndex, c.from + 1);
    EXPECT_EQ(player.currentStage, c.currentStage) << c.from;
    EXPECT_EQ(player.highestStage, c.highestStage) << c.from;
    for (int stage = 0; stage < 6; ++stage) {
      EXPECT_EQ(player.completedGroups[stage], stage == c.groupStage ? c.groups : 0) << c.from << " stage " << stage;
    }
    const std::uint8_t opened[] = {player.stage1Open, player.stage2Open, player.stage3Open, player.stage4Open,
                                   player.stage5Open};
    for (int stage = 1; stage <= 5; ++stage) {
      const bool wanted = std::find(c.open.begin(), c.open.end(), stage) != c.open.end();
      EXPECT_EQ(opened[stage - 1], wanted ? 1 : 0) << c.from << " stage " << stage;
    }
    EXPECT_EQ(player.runLives, 4);
    EXPECT_EQ(GlobalGameScore, 1380) << "the full bonus is added";
    EXPECT_EQ(player.runScore, 1380);
    EXPECT_EQ(player.totalScore, 1380u);
  }
}

TEST_F(LevelAdvanceTest, ProgressNeverShrinks) {
  player.highestLevelIndex = 60;
  player.highestStage = 3;
  player.completedGroups[0] = 4;
  player.stage1Open = 1;
  GlobalLevelIndex = 4;
  AdvanceLevel(&player, kAllLevels, 0);
  EXPECT_EQ(player.highestLevelIndex, 60);
  EXPECT_EQ(player.highestStage, 3);
  EXPECT_EQ(player.completedGroups[0], 4);
  EXPECT_EQ(player.stage1Open, 1);
  EXPECT_EQ(player.currentStage, 0);
}

// The missions' last level, or an index past the levels the missions hold, starts the
// first level again instead of reading past the list.
TEST_F(LevelAdvanceTest, FromTheLastLevelOrBeyondItTheRunStartsAgain) {
  for (const int from : {5, 6, 50, 120, -3}) {
    InitPlayerProfile(player);
    player.currentStage = 3;
    GlobalLevelIndex = from;
    LivesLeft = 2;
    GlobalGameScore = 700;
    const LevelAdvance next = AdvanceLevel(&player, 6, 100);
    EXPECT_TRUE(next.restart) << from;
    EXPECT_EQ(GlobalLevelIndex, 0) << from;
    EXPECT_EQ(player.currentStage, 0);
    EXPECT_EQ(player.runLives, 2);
    EXPECT_EQ(player.runScore, 700) << "the restart adds no bonus";
  }
  GlobalLevelIndex = 2;
  EXPECT_EQ(AdvanceLevel(nullptr, 6, 100).index, 3u) << "without a player only the index moves";
  EXPECT_EQ(GlobalGameScore, 700);
}

TEST(TimeBonus, TwentyPointsPerWholeSecondUnderTheExpectedTime) {
  EXPECT_EQ(TimeBonus(59, 40000.0f), 380);
  EXPECT_EQ(TimeBonus(59, 40999.0f), 380);
  EXPECT_EQ(TimeBonus(59, 59000.0f), 0);
  EXPECT_LT(TimeBonus(59, 65000.0f), 0);
}

// 380 counted from 0: nothing for the first 700 ms, then ticks at least 50 ms apart, each
// adding the frame time x 5, the last one stopping at the bonus.
TEST(BonusCountUpTest, CountsTheBonusUpAfterItsDelayInTicks) {
  BonusCountUp count;
  count.tickTimer = 49.0f;  // left over from a count cut short
  count.Restart();
  count.bonus = 380;
  count.running = true;
  float elapsed = 0.0f;
  std::vector<std::pair<float, int>> ticks;
  while (count.running && elapsed < 10000.0f) {
    elapsed += 20.0f;
    if (count.Advance(20.0f)) ticks.emplace_back(elapsed, count.shown);
  }
  ASSERT_FALSE(ticks.empty());
  EXPECT_GT(ticks.front().first, 700.0f + 50.0f - 1.0f) << "the first tick needs a whole tick after the delay";
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i].first - ticks[i - 1].first, 50.0f);
  EXPECT_EQ(ticks.front().second, 100);
  EXPECT_EQ(ticks.back().second, 380);
  EXPECT_EQ(ticks.size(), 4u);
  EXPECT_FALSE(count.running);
  EXPECT_FALSE(count.Advance(100.0f)) << "a finished count stays";
}

}  // namespace
