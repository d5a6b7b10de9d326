// The time a player is expected to finish each level of play in, by GlobalLevelIndex.
#pragma once

#include <cstdint>

inline constexpr int kLevelExpectedTimeCount = 121;
// Seconds, index 0 to 120 (stage x 20 + level within the stage).
extern const std::uint16_t LevelExpectedTime[kLevelExpectedTimeCount];
// The expected time of a level index, or 0 for an index outside the table (a profile or a
// trigger may hold any GlobalLevelIndex).
std::uint16_t ExpectedTimeOfLevel(std::int32_t levelIndex);
