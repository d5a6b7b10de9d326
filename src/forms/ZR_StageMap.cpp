/*
 * Turns the player's record into answers for the stage map and the level selection: which stages
 * are open, where entering one leads and which slots can be picked. A stage's number is its row in
 * kStages, so the order of the rows matters. EnterStage and ViewGroup both subtract the highest
 * stage's start and the completed groups from highestLevelIndex, which leaves a slot counted from
 * the first group not completed. The record itself is only read.
 */
#include "forms/ZR_StageMap.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "Kernel/ZR_SaveRecords.h"

std::uint16_t GlobalSelGroup = 0;
std::uint16_t GlobalSelPick = 0;

// The halo sounds are the game-wide events 37 to 42, one per stage.
const StageRow kStages[kStageCount] = {
    {"Sel_Egypt", "Lock_Egypt", "dots_1", "Oreol_CurrentSel_Egypt", "Label_NameStage_1", 94.0f, 189.0f,
     "NameStageEgypt.msg", "NameLvl_Egypt_%d.msg", 37},
    {"Sel_Antique", "Lock_Anticue", "dots_2", "Oreol_CurrentSel_Antique", "Label_NameStage_2", 351.0f, 375.0f,
     "NameStageAntique.msg", "NameLvl_Antiquity_%d.msg", 38},
    {"Sel_Maiya", "Lock_Maiya", "dots_3", "Oreol_CurrentSel_Maiya", "Label_NameStage_3", 378.0f, 153.0f,
     "NameStageMaiya.msg", "NameLvl_Maiya_%d.msg", 39},
    {"Sel_Asia", "Lock_Asia", "dots_4", "Oreol_CurrentSel_Asia", "Label_NameStage_4", 623.0f, 207.0f,
     "NameStageAsia.msg", "NameLvl_Asia_%d.msg", 40},
    {"Sel_Medval", "Lock_Medeval", "dots_5", "Oreol_CurrentSel_Medeval", "Label_NameStage_5", 600.0f, 461.0f,
     "NameStageMedeval.msg", "NameLvl_Medieval_%d.msg", 41},
    {"Sel_America", "Lock_America", nullptr, "Oreol_CurrentSel_America", "Label_NameStage_6", 111.0f, 478.0f,
     "NameStageAmerica.msg", "NameLvl_America_%d.msg", 42},
};

namespace {

constexpr char kPicturePrefix[] = "PictLevel_";
constexpr std::size_t kPicturePrefixLength = sizeof kPicturePrefix - 1;

int WithinStages(int stage) { return std::clamp(stage, 0, kStageCount - 1); }

}  // namespace

int StageOfHalo(const char* name) {
  for (int stage = 0; name && stage < kStageCount; ++stage) {
    if (strcasecmp(name, kStages[stage].halo) == 0) return stage;
  }
  return -1;
}

int CurrentStage(const PlayerProfile& player) { return WithinStages(player.currentStage); }

int HighestStage(const PlayerProfile& player) { return WithinStages(player.highestStage); }

bool StageOpen(const PlayerProfile& player, int stage) {
  switch (stage) {
    case 0:
      return true;
    case 1:
      return player.stage1Open != 0;
    case 2:
      return player.stage2Open != 0;
    case 3:
      return player.stage3Open != 0;
    case 4:
      return player.stage4Open != 0;
    case 5:
      return player.stage5Open != 0;
    default:
      return false;
  }
}

bool NextReached(const PlayerProfile& player, int stage) {
  // The last stage has no successor to ask about: StageOpen would answer false for stage 6.
  return stage == kStageCount - 1 ? player.gameCompleted != 0 : StageOpen(player, stage + 1);
}

int LastGroup(int stage) { return stage == kStageCount - 1 ? kFinalGroup : kFinalGroup - 1; }

int CompletedGroups(const PlayerProfile& player, int stage) {
  return player.completedGroups[WithinStages(stage)];
}

// The distance past the completed groups is taken in 16 bits, as the record keeps its
// fields; a record that puts it beyond a group selects the group's last slot.
StageEntry EnterStage(const PlayerProfile& player) {
  const int stage = CurrentStage(player);
  const int completed = CompletedGroups(player, stage);
  const int highest = HighestStage(player);
  // A highest level index of 47 with highest stage 2 and one completed group gives 47 - 40 - 5 =
  // 2, which leads to group 1, slot 2.
  const auto distance = static_cast<std::uint16_t>(player.highestLevelIndex - highest * kLevelsPerStage -
                                                   completed * kLevelsPerGroup);
  const bool reached = NextReached(player, stage);
  if (distance == 0 && !reached && completed == 0) return {true, highest * kLevelsPerStage, 0, 0};
  // With the next stage reached, the selection opens at the first group and slot, not at the
  // furthest level.
  if (reached) return {false, 0, 0, 0};
  const auto group = static_cast<std::uint16_t>(std::min(completed, LastGroup(stage)));
  // The fifth group has a single level, so the distance is ignored and slot 0 selected.
  const bool final = stage == kStageCount - 1 && completed == kFinalGroup;
  const auto pick = static_cast<std::uint16_t>(final ? 0 : std::min<int>(distance, kLevelsPerGroup - 1));
  return {false, 0, group, pick};
}

GroupView ViewGroup(const PlayerProfile& player, int group) {
  const int stage = CurrentStage(player);
  const int completed = CompletedGroups(player, stage);
  // The reach counts from the first group not completed, not from the group shown, so Locked and
  // Selectable also compare the two groups.
  const auto reach = static_cast<std::uint32_t>(player.highestLevelIndex - HighestStage(player) * kLevelsPerStage -
                                                completed * kLevelsPerGroup);
  return {stage, completed, std::clamp(group, 0, LastGroup(stage)), reach};
}

// With one completed group and a reach of 2, group 1 locks slots 3 and 4. A group further on is
// not reported as locked; Selectable refuses it by its own group test.
bool GroupView::Locked(int slot) const { return static_cast<std::uint32_t>(slot) > reach && group == completed; }

bool GroupView::Selectable(int slot) const {
  // The reach says nothing about a completed group, so there the limit is slot 4.
  const std::uint32_t clickReach = group < completed ? kLevelsPerGroup - 1 : reach;
  return static_cast<std::uint32_t>(slot) <= clickReach && group <= completed && (!Final() || slot == 0);
}

int SlotOfPictureName(const char* name) {
  if (!name || std::strncmp(name, kPicturePrefix, kPicturePrefixLength) != 0) return -1;
  const char* number = name + kPicturePrefixLength;
  // Exactly one digit may follow the prefix: PictLevel_3 gives 2, while PictLevel_12 fails on its
  // second digit. A name that ends at the prefix fails the first test, so nothing past its
  // terminator is read.
  if (number[0] < '1' || number[0] > '0' + kLevelsPerGroup || number[1] != '\0') return -1;
  return number[0] - '1';
}
