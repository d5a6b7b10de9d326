/*
 * Checks free functions against fixed tables of inputs and results: key and mouse state bits
 * turned into flags, a key code turned into a table index, rounding, and time text. The calls are
 * independent, except that RoundNearest also leaves its whole part and fraction in two globals,
 * which have to be read before the next call replaces them.
 */
#include "Kernel/ZR_Utilities.h"

#include <gtest/gtest.h>

namespace {

// With no key held, only the message's own bits count; holding keys is tested with real
// key messages (KeyFlags_integration.cpp).
TEST(KeyModifierFlags, AltComesFromTheKeyDataAlone) {
  // In a Windows key message, bit 29 of lParam is set while Alt is down. The second value also
  // fills the bits below it and the third fills all the others, so a repeat count or scan code
  // can't leak into the flags.
  constexpr std::uint32_t kAltContext = 1u << 29;
  EXPECT_EQ(KeyModifierFlags(kAltContext), 2u);
  EXPECT_EQ(KeyModifierFlags(kAltContext | 0x1FFFFFFF), 2u);
  EXPECT_EQ(KeyModifierFlags(~kAltContext), 0u);
}

TEST(MouseButtonFlags, EachStateBitMovesToItsFlag) {
  EXPECT_EQ(MouseButtonFlags(0x1 | 0x4), 9u);  // left button and Shift
  EXPECT_EQ(MouseButtonFlags(0x2), 0x10u);
  EXPECT_EQ(MouseButtonFlags(0x10), 0x20u);
  EXPECT_EQ(MouseButtonFlags(0x8), 0x4u);
  // The whole is the sum of the mappings above: 9 + 0x10 + 0x20 + 0x4 = 0x3D.
  EXPECT_EQ(MouseButtonFlags(0x1F), 0x3Du);
  EXPECT_EQ(MouseButtonFlags(~0x1Fu), 0u);
}

TEST(KeyTableIndex, UnshiftedLettersAtLowerCaseCodesOtherKeysAsTheyAre) {
  // Without Shift, 'A' (65) and 0x70 (112) both gain 32, giving 97 and 144. That run ends at 0x7A,
  // so 0x7B stays. The extended flag also turns the offset off, while modifier 0x4 doesn't.
  constexpr std::uint32_t kShift = 0x1;
  struct Case {
    std::uint32_t key, modifiers;
    bool extended;
    std::uint8_t index;
  } cases[] = {
      {'A', 0, false, 97},        {'A', kShift, false, 65},   {'Z', 0, false, 122},
      {13, 0, false, 13},         {13, 0, true, 13},          {'0', 0, false, '0'},
      {0x70, 0, false, 144},      {0x70, kShift, false, 0x70}, {0x7A, 0, false, 0x9A},
      {0x7B, 0, false, 0x7B},     {'A', 0, true, 'A'},         {'A', 0x4, false, 97},
      {0xFF, 0, false, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyTableIndex(c.key, c.modifiers, c.extended), c.index) << c.key;
  }
}

TEST(RoundNearest, HalvesGoTowardZero) {
  // The whole part is cut toward zero and the fraction keeps the sign: -2.5 splits into -2 and
  // -0.5, and only a fraction beyond one half moves the result.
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
  // Milliseconds are cut to whole seconds, so 59900 gives 59. 3725000 is 3725 s, or 1 h 2 min 5 s.
  // Negative times count as zero.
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
