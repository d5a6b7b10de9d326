#include "Kernel/ZR_Utilities.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyModifierFlags, ShiftAltBitAndCtrl) {
  constexpr std::uint32_t kAltContext = 1u << 29;
  EXPECT_EQ(KeyModifierFlags(0, false, true), 4u);
  EXPECT_EQ(KeyModifierFlags(0, true, false), 1u);
  EXPECT_EQ(KeyModifierFlags(kAltContext, false, false), 2u);
  EXPECT_EQ(KeyModifierFlags(kAltContext | 0x1FFFFFFF, true, true), 7u);
  EXPECT_EQ(KeyModifierFlags(~kAltContext, false, false), 0u);
}

TEST(MouseButtonFlags, EachStateBitMovesToItsFlag) {
  EXPECT_EQ(MouseButtonFlags(0x1 | 0x4, false), 9u);  // left button and Shift
  EXPECT_EQ(MouseButtonFlags(0x2, false), 0x10u);
  EXPECT_EQ(MouseButtonFlags(0x10, false), 0x20u);
  EXPECT_EQ(MouseButtonFlags(0x8, false), 0x4u);
  EXPECT_EQ(MouseButtonFlags(0, true), 0x2u);
  EXPECT_EQ(MouseButtonFlags(0x1F, true), 0x3Fu);
  EXPECT_EQ(MouseButtonFlags(~0x1Fu, false), 0u);
}

TEST(RoundNearest, HalvesGoTowardZero) {
  struct Case {
    float x;
    std::int32_t rounded, whole;
    float fraction;
  };
  const Case cases[] = {
      {2.5f, 2, 2, 0.5f}, {-2.5f, -2, -2, -0.5f}, {0.4f, 0, 0, 0.4f}, {-0.4f, 0, 0, -0.4f},
      {0.6f, 1, 0, 0.6f}, {-0.6f, -1, 0, -0.6f},  {2.6f, 3, 2, 0.6f}, {-7.0f, -7, -7, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundNearest(c.x), c.rounded) << c.x;
    EXPECT_EQ(GlobalRoundIntegerPart, c.whole) << c.x;
    EXPECT_NEAR(GlobalRoundFraction, c.fraction, 1e-6f) << c.x;
  }
}

TEST(FormatElapsedTime, MinutesUnpaddedAndHoursWithPaddedFields) {
  struct Case {
    float ms;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0:00"},          {9000.0f, " 0:09"},         {59900.0f, " 0:59"},
      {83500.0f, " 1:23"},      {600000.0f, " 10:00"},      {3599999.0f, " 59:59"},
      {3725000.0f, " 1:02:05"}, {4210000.0f, " 1:10:10"},   {3630000.0f, " 1:00:30"},
      {4505000.0f, " 1:15:05"}, {72000000.0f, " 20:00:00"}, {-5000.0f, " 0:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatElapsedTime(c.ms), c.text) << c.ms;
}

}  // namespace
