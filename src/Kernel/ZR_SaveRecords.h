// What the game keeps between runs, as the frame holds it: the save block (players, the
// current player, the best time of every level), one profile per player, and the local hall
// of fame. The fields lie in the order and at the offsets the save file stores them; texts
// are NUL-terminated within their fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Levels over all stages whose best times the block keeps: level indices 0 to 120.
inline constexpr std::size_t kSavedLevelCount = 121;
inline constexpr std::size_t kPlayerNameSize = 256;  // a name of at most 255 characters

struct SaveBlock {
  std::uint16_t playerCount;
  char currentPlayer[512];
  std::uint8_t signedUp;  // 1 after a successful sign-up
  std::uint8_t unset515[109];
  char email[64];  // given at sign-up
  std::uint8_t unset688[64];
  std::uint8_t unread752;  // two bytes nothing reads, 1 each
  std::uint8_t unread753;
  std::uint8_t unset754[2];
  float version;
  float bestTimes[kSavedLevelCount];  // milliseconds; negative: none
  char bestTimeHolders[kSavedLevelCount][128];
};

// The option bytes of a profile, in their stored order (1 = on).
enum ProfileOption : std::size_t {
  kOptionHints = 0,
  kOptionShadows,
  kOptionEffects,
  kOptionSound,
  kOptionMusic,
  kOptionCamera,
  kOptionExpectedTime,
  kProfileOptionCount,
};

// The bounds of a profile's settings; the reader brings stored values inside them.
inline constexpr std::int32_t kVolumeMin = -5000;  // the sliders' bottom, applied as silence
inline constexpr std::int32_t kVolumeMax = 0;
inline constexpr std::int32_t kBrightnessMin = 2000;
inline constexpr std::int32_t kBrightnessMax = 10000;
inline constexpr std::int32_t kBrightnessNeutral = 5000;

struct PlayerProfile {
  char name[kPlayerNameSize];
  std::int32_t runScore;  // score of the run at the start of its current level
  std::int32_t runLives;
  std::uint16_t runLevelIndex;  // stage x 20 + level
  std::uint16_t runSpare;       // cleared with the run; nothing reads it
  std::uint16_t highestStage;
  std::uint16_t completedGroups[6];  // groups of five levels completed, per stage
  std::uint16_t highestLevelIndex;
  std::uint16_t currentStage;  // 0 to 5
  std::uint8_t stage1Open;
  std::uint8_t stage4Open;
  std::uint8_t stage2Open;
  std::uint8_t stage3Open;
  std::uint8_t stage5Open;
  std::uint8_t gameCompleted;
  std::uint8_t wonThisRun;
  std::uint8_t unread293[15];  // nothing reads them; kept as stored
  std::uint32_t totalScore;
  float totalTime;  // milliseconds
  std::uint32_t totalPrizes;
  std::uint32_t totalBricks;
  std::uint8_t options[kProfileOptionCount];
  std::uint8_t unset331;
  std::int32_t soundVolume;  // hundredths of a decibel
  std::int32_t musicVolume;
  std::int32_t brightness;
  std::uint8_t helpShown[7];  // one per help page
  std::uint8_t unused351[33];
};

struct HallOfFameRecord {
  char playerName[256];
  char stageText[256];
  std::uint32_t score;
  float time;  // milliseconds
  std::int32_t levelNumber;
};

// Row 0 is the best.
using HallOfFame = std::array<HallOfFameRecord, 10>;

// The defaults of a new block: no player, version 1.16, no best times.
void InitSaveBlock(SaveBlock& block);
// The defaults of a new player: nothing reached yet, every option on but the camera and the
// expected time, full volumes, neutral brightness.
void InitPlayerProfile(PlayerProfile& profile);
// Ten empty rows.
void InitHallOfFame(HallOfFame& hallOfFame);
