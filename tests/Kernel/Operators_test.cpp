/*
 * Checks two functions steered by an operator code: one compares two floats, the other changes a
 * destination in place. Each known code is a single bit, up to 32 for comparing and from 64 to
 * 1024 for assigning, and it must match as a whole.
 */
#include "Kernel/ZR_Operators.h"

#include <gtest/gtest.h>

namespace {

TEST(Operators, CompareByOperatorCode) {
  // Equal operands tell 2 and 4, which hold on a tie, from 16 and 32, which don't.
  const struct {
    std::uint32_t code;
    float x, y;
    bool expected;
  } cases[] = {
      {1, 2, 2, true},    {1, 2, 3, false},  {8, 2, 2, true},   {8, 3, 2, false}, {2, 3, 2, true},
      {2, 2, 2, true},    {2, 1, 2, false},  {4, 1, 2, true},   {4, 2, 2, true},  {4, 3, 2, false},
      {16, 1, 2, true},   {16, 2, 2, false}, {32, 3, 2, true},  {32, 2, 2, false},
      // Unknown codes, including the assignment codes and a mix of two comparisons.
      {0, 2, 2, false},   {3, 2, 2, false},  {64, 2, 2, false}, {0xFFFFFFFF, 2, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareByOperator(c.code, &c.x, &c.y), c.expected) << "code " << c.code << ", " << c.x << " vs " << c.y;
  }
}

TEST(Operators, AssignByOperatorCode) {
  const struct {
    std::uint32_t code;
    float expected;
  } cases[] = {
      {64, 1.0f}, {128, 0.0f}, {256, 2.5f}, {512, 7.5f}, {1024, 12.5f},
      // Unknown codes leave the destination alone.
      {0, 10.0f}, {1, 10.0f}, {192, 10.0f}, {2048, 10.0f},
  };
  for (const auto& c : cases) {
    // Starting from 10 with the value 2.5, code 256 copies it, 512 subtracts it to 7.5 and 1024
    // adds it to 12.5.
    float destination = 10.0f;
    const float value = 2.5f;
    AssignByOperator(c.code, &destination, &value);
    EXPECT_EQ(destination, c.expected) << "code " << c.code;
  }
}

}  // namespace
