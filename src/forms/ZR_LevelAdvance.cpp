/*
 * Moves the global level index on and copies the outcome into the player's profile. AdvanceLevel
 * chooses between a restart and the next level, and just the latter goes through RecordProgress.
 * Records there are raised with max, so an index below them leaves them as they are.
 */
#include "forms/ZR_LevelAdvance.h"

#include <algorithm>
#include <iterator>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_StageMap.h"

namespace {

constexpr int kLastStage = kStageCount - 1;
constexpr int kLastStageFrom = kLastStage * kLevelsPerStage;

void OpenStages(PlayerProfile& player, int index) {
  std::uint8_t* const flags[] = {&player.stage1Open, &player.stage2Open, &player.stage3Open, &player.stage4Open,
                                 &player.stage5Open};
  for (int stage = 1; stage <= kLastStage; ++stage) {
    // With 20 levels a stage, index 20 sets stage1Open and index 40 sets stage2Open as well; a
    // lower index closes nothing.
    if (index > stage * kLevelsPerStage - 1) *flags[stage - 1] = 1;
  }
}

void RecordProgress(PlayerProfile& player, int index, std::int32_t bonus) {
  player.highestLevelIndex = static_cast<std::uint16_t>(std::max<int>(player.highestLevelIndex, index));
  const int stage = index > kLastStageFrom ? kLastStage : index / kLevelsPerStage;
  player.highestStage =
      static_cast<std::uint16_t>(index > kLastStageFrom ? kLastStage : std::max<int>(player.highestStage, stage));
  // Reaching 20 s + 5 k (k 1 to 4) completes group k of stage s: k 4 is the next stage's start.
  if (index % kLevelsPerGroup == 0) {
    // Taking one off keeps a finished group in the stage just played: index 20 gives stage 0,
    // group 4, and index 25 gives stage 1, group 1.
    const int groupStage = (index - 1) / kLevelsPerStage;
    const int group = (index - groupStage * kLevelsPerStage) / kLevelsPerGroup;
    if (groupStage < static_cast<int>(std::size(player.completedGroups))) {
      std::uint16_t& completed = player.completedGroups[groupStage];
      completed = static_cast<std::uint16_t>(std::max<int>(completed, group));
    }
  }
  OpenStages(player, index);
  player.currentStage = static_cast<std::uint16_t>(stage);
  player.runLives = LivesLeft;
  // The global score grows first, so both copies in the profile include the bonus.
  GlobalGameScore += bonus;
  player.totalScore = static_cast<std::uint32_t>(GlobalGameScore);
  player.runScore = GlobalGameScore;
}

}  // namespace

LevelAdvance AdvanceLevel(PlayerProfile* player, std::size_t levelCount, std::int32_t bonus) {
  // With no levels this is -1, so any index leads to the restart.
  const auto last = static_cast<std::int32_t>(levelCount) - 1;
  if (GlobalLevelIndex < 0 || GlobalLevelIndex >= last) {
    GlobalLevelIndex = 0;
    if (player) {
      player->currentStage = 0;
      player->runLives = LivesLeft;
      player->runScore = GlobalGameScore;
    }
    return {true, 0};
  }
  const int index = ++GlobalLevelIndex;
  if (player) RecordProgress(*player, index, bonus);
  return {false, static_cast<std::size_t>(index)};
}
