// The rules of the stages and their levels over players' records: where entering a stage
// leads, which slots of a group are locked and selectable, and the names of the pictures.
#include <gtest/gtest.h>

#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_StageMap.h"

namespace {

PlayerProfile Player(int highestStage, int currentStage, int highestIndex, int completed) {
  PlayerProfile player{};
  InitPlayerProfile(player);
  player.highestStage = static_cast<std::uint16_t>(highestStage);
  player.currentStage = static_cast<std::uint16_t>(currentStage);
  player.highestLevelIndex = static_cast<std::uint16_t>(highestIndex);
  player.completedGroups[currentStage < kStageCount ? currentStage : kStageCount - 1] =
      static_cast<std::uint16_t>(completed);
  return player;
}

TEST(StageRules, EnteringAStageLeadsToItsFirstLevelOrToTheGroupReached) {
  const struct {
    int highest, current, top, completed;
    bool nextReached;
    StageEntry entry;
  } cases[] = {
      {0, 0, 0, 0, false, {true, 0, 0, 0}},
      {0, 0, 7, 1, false, {false, 0, 1, 2}},
      {1, 1, 20, 0, false, {true, 20, 0, 0}},
      {1, 0, 27, 4, true, {false, 0, 0, 0}},
      {5, 5, 120, 4, false, {false, 0, 4, 0}},
      {5, 5, 113, 2, false, {false, 0, 2, 3}},
      // Past its completed groups the record selects the group's last slot; short of them
      // (the distance below 0 in 16 bits) likewise.
      {0, 0, 19, 1, false, {false, 0, 1, 4}},
      {2, 2, 40, 1, false, {false, 0, 1, 4}},
      // A stage past the last is the last; groups past the last group are the last group.
      {9, 9, 100, 0, false, {true, 100, 0, 0}},
      {3, 3, 60, 7, false, {false, 0, 3, 4}},
  };
  for (const auto& c : cases) {
    PlayerProfile player = Player(c.highest, c.current, c.top, c.completed);
    if (c.nextReached) player.stage1Open = 1;
    const StageEntry entry = EnterStage(player);
    const std::string what = "top " + std::to_string(c.top) + " in stage " + std::to_string(c.current);
    EXPECT_EQ(entry.startAtOnce, c.entry.startAtOnce) << what;
    EXPECT_EQ(entry.level, c.entry.level) << what;
    EXPECT_EQ(entry.group, c.entry.group) << what;
    EXPECT_EQ(entry.pick, c.entry.pick) << what;
  }
}

TEST(StageRules, OnlyTheGroupReachedLocksItsSlotsPastTheReach) {
  const PlayerProfile player = Player(0, 0, 7, 1);
  const GroupView reached = ViewGroup(player, 1);
  const GroupView done = ViewGroup(player, 0);
  for (int slot = 0; slot < kLevelsPerGroup; ++slot) {
    EXPECT_EQ(reached.Locked(slot), slot > 2) << slot;
    EXPECT_EQ(reached.Selectable(slot), slot <= 2) << slot;
    EXPECT_FALSE(done.Locked(slot)) << slot;
    EXPECT_TRUE(done.Selectable(slot)) << slot;
  }
  EXPECT_EQ(reached.LevelIndex(2), 7);
  EXPECT_EQ(ViewGroup(player, 9).group, 3) << "a group past the last is the last";
  // A record whose level lies below its completed groups reaches below 0: nothing locked.
  const GroupView below = ViewGroup(Player(1, 1, 15, 0), 0);
  for (int slot = 0; slot < kLevelsPerGroup; ++slot) EXPECT_FALSE(below.Locked(slot)) << slot;
}

TEST(StageRules, TheLastGroupHoldsOnlyTheLastLevel) {
  PlayerProfile player = Player(5, 5, 120, 5);
  player.gameCompleted = 1;
  const GroupView last = ViewGroup(player, 4);
  EXPECT_TRUE(last.Final());
  EXPECT_EQ(last.LevelIndex(0), kLastLevelIndex);
  EXPECT_TRUE(last.Selectable(0));
  for (int slot = 1; slot < kLevelsPerGroup; ++slot) EXPECT_FALSE(last.Selectable(slot)) << slot;
  EXPECT_FALSE(ViewGroup(Player(4, 4, 99, 3), 4).Final()) << "other stages have four groups";
}

TEST(StageRules, StagesOpenByTheirFlagsAndTheFirstAlways) {
  PlayerProfile player = Player(0, 0, 0, 0);
  EXPECT_TRUE(StageOpen(player, 0));
  EXPECT_FALSE(StageOpen(player, 4));
  player.stage4Open = 1;
  EXPECT_TRUE(StageOpen(player, 4));
  EXPECT_TRUE(NextReached(player, 3));
  EXPECT_FALSE(NextReached(player, 5));
  player.gameCompleted = 1;
  EXPECT_TRUE(NextReached(player, 5));
  EXPECT_FALSE(StageOpen(player, 6));
}

TEST(StageRules, PictureNamesGiveTheirSlotAndOthersNone) {
  EXPECT_EQ(SlotOfPictureName("PictLevel_1"), 0);
  EXPECT_EQ(SlotOfPictureName("PictLevel_5"), 4);
  for (const char* name : {"", "Pict", "PictLevel_", "PictLevel_0", "PictLevel_6", "PictLevel_12", "pictlevel_1",
                           "PictLevel_1x", "Frame_1"}) {
    EXPECT_EQ(SlotOfPictureName(name), -1) << name;
  }
  EXPECT_EQ(SlotOfPictureName(nullptr), -1);
  EXPECT_EQ(StageOfHalo("OREOL_CURRENTSEL_ASIA"), 3);
  EXPECT_EQ(StageOfHalo("Oreol_CurrentSel"), -1);
}

}  // namespace
