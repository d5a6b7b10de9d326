// The stages and their levels: six stages of 20 levels in four groups of five, the last
// stage holding a fifth group with one more level, the last of the game (index 120). A
// level's index over all stages is stage x 20 + group x 5 + pick. The rules here decide,
// from the current player's record, which stages are open and reached, where entering a
// stage leads and which levels of a group are locked; the stage map and the level
// selection apply them.
#pragma once

#include <cstdint>

struct PlayerProfile;

inline constexpr int kStageCount = 6;
inline constexpr int kLevelsPerStage = 20;
inline constexpr int kLevelsPerGroup = 5;
inline constexpr int kLastLevelIndex = 120;
// Stage 5's fifth group holds only the last level.
inline constexpr int kFinalGroup = 4;

// The group the level selection shows and its selected slot (0 at start).
extern std::uint16_t GlobalSelGroup;
extern std::uint16_t GlobalSelPick;

// What the screens show of a stage, and the sound its halo plays when clicked (an entry of
// the game-wide event group).
struct StageRow {
  const char* mark;
  const char* lock;
  const char* path;  // to the next stage; null for the last
  const char* halo;
  const char* nameLabel;
  float markerX, markerY;
  const char* nameText;
  const char* levelNamePattern;
  int haloSound;
};
extern const StageRow kStages[kStageCount];

// The stage of a halo's name (letter case ignored), -1 for another name.
int StageOfHalo(const char* name);
// The stages a player's record names, brought within 0 to 5.
int CurrentStage(const PlayerProfile& player);
int HighestStage(const PlayerProfile& player);
// Stage 0 is always open.
bool StageOpen(const PlayerProfile& player, int stage);
// The stage after it is open; for the last stage, the game is completed.
bool NextReached(const PlayerProfile& player, int stage);
// The last group of the stage's level selection: 3, or 4 in the last stage.
int LastGroup(int stage);
// The stage's completed groups as the player's record keeps them (0 to 5).
int CompletedGroups(const PlayerProfile& player, int stage);

// Where entering the player's current stage leads: at once onto the level (a player at the
// very first level of the stage), or to the level selection at a group and a slot, both
// within the stage's table.
struct StageEntry {
  bool startAtOnce;
  int level;
  std::uint16_t group;
  std::uint16_t pick;
};
StageEntry EnterStage(const PlayerProfile& player);

// A group of the level selection as the player's record opens it: the player's current
// stage and completed groups, the group shown and how far into it the player reached
// (unsigned: a negative reach locks nothing).
struct GroupView {
  int stage;
  int completed;
  int group;
  std::uint32_t reach;

  // The last level of the game, alone in the last stage's fifth group.
  bool Final() const { return stage == kStageCount - 1 && group == kFinalGroup; }
  // A slot the player cannot play yet shows its locked look.
  bool Locked(int slot) const;
  // A slot the player may select: within the reach (all of a completed group), in a group
  // reached; of the last group only its one level.
  bool Selectable(int slot) const;
  int LevelIndex(int slot) const { return stage * kLevelsPerStage + group * kLevelsPerGroup + slot; }
};
GroupView ViewGroup(const PlayerProfile& player, int group);

// The slot a picture's name ("PictLevel_" and its number 1 to 5) stands for, 0 to 4; -1
// for any other name.
int SlotOfPictureName(const char* name);
