/*
 * A constant table of times and a bounds-checked lookup into it.
 */
#include "Kernel/ZR_LevelExpectedTime.h"

// Each full row is one stage, counted from 0: stage 2, level 3 is index 43 and gives 53. The last
// row holds index 120 alone.
const std::uint16_t LevelExpectedTime[kLevelExpectedTimeCount] = {
    39, 58, 50, 59, 46, 71, 52, 49, 58, 72, 54, 61, 66, 68, 79, 67, 55, 53, 44, 61,  //
    54, 52, 57, 88, 66, 50, 55, 57, 47, 56, 63, 62, 42, 51, 55, 57, 54, 40, 58, 65,  //
    47, 43, 47, 53, 49, 38, 65, 96, 77, 60, 64, 70, 66, 58, 47, 83, 60, 61, 79, 68,  //
    49, 67, 71, 48, 58, 55, 93, 69, 51, 66, 58, 59, 52, 54, 63, 41, 52, 58, 78, 62,  //
    61, 47, 50, 48, 50, 73, 57, 64, 50, 85, 84, 56, 54, 64, 56, 69, 60, 70, 56, 63,  //
    70, 57, 44, 53, 47, 53, 81, 60, 69, 68, 78, 48, 90, 73, 75, 50, 56, 53, 53, 98,  //
    56};

std::uint16_t ExpectedTimeOfLevel(std::int32_t levelIndex) {
  // No entry is 0, so a result of 0 can only mean an index outside the table.
  if (levelIndex < 0 || levelIndex >= kLevelExpectedTimeCount) return 0;
  return LevelExpectedTime[levelIndex];
}
