// The ball's launch rule and the lives text filled from the archive's patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "automats/Automat_Ball.h"
#include "automats/BallRules.h"

namespace {

// The cases follow slope = (28 - |offset|) / 6, capped at 4: an offset of 10 gives 18 / 6 = 3, and
// 22 gives 6 / 6 = 1. The sign of the offset plays no part.
TEST(LaunchSlope, IsFourNearTheCentreThenFallsAndIsHeldAboveZero) {
  const struct {
    float offset;
    float slope;
  } cases[] = {{0.0f, 4.0f}, {4.0f, 4.0f}, {-4.0f, 4.0f}, {10.0f, 3.0f}, {-10.0f, 3.0f}, {22.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(LaunchSlope(c.offset), c.slope, 1e-5f) << c.offset;
  // Where the plain rule reaches 0 (28) and turns negative, the slope keeps its value at 27.
  EXPECT_NEAR(kMinLaunchSlope, 1.0f / 6.0f, 1e-6f);
  // The comparison is exact because past 27 the slope is the constant itself, however far out the
  // ball lies.
  for (float offset : {27.0f, 28.0f, 40.0f, -28.0f, -1000.0f}) EXPECT_EQ(LaunchSlope(offset), kMinLaunchSlope) << offset;
}

TEST(LaunchDirection, LeavesTowardsMinusZLeaningOutwardsByTheOffset) {
  const CVector4 centre = LaunchDirection(0.0f, 10.0f);
  EXPECT_EQ(centre.x, 0.0f);
  EXPECT_EQ(centre.z, -1.0f);
  // The second argument of 10 widens to 17 by adding 7, and the slope at offset 10 is 3, which
  // gives the ratio 10 / 51 below.
  const CVector4 right = LaunchDirection(10.0f, 10.0f);
  const CVector4 left = LaunchDirection(-10.0f, 10.0f);
  EXPECT_GT(right.x, 0.0f);
  EXPECT_EQ(left.x, -right.x);
  EXPECT_EQ(left.z, right.z);
  // 10 / (17 x 3) along x before normalising.
  EXPECT_NEAR(right.x / -right.z, 10.0f / 51.0f, 1e-6f);
  // The lean must grow strictly even past 27, where the slope is held, since the offset itself
  // still grows.
  float previousLean = 0.0f;
  for (float dx : {5.0f, 20.0f, 27.0f, 28.0f, 35.0f, 60.0f}) {
    const CVector4 d = LaunchDirection(dx, 10.0f);
    EXPECT_LT(d.z, 0.0f) << dx;
    EXPECT_GT(d.x, previousLean) << dx;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.0f, 1e-6f);
    EXPECT_EQ(d.y, 0.0f);
    previousLean = d.x;
  }
  // A paddle end read at -7 or less gives no width to divide by.
  EXPECT_TRUE(std::isfinite(LaunchDirection(3.0f, -7.0f).x));
  // A width of -20 + 7 = -13 must not turn the ball round to plus z.
  EXPECT_LT(LaunchDirection(3.0f, -20.0f).z, 0.0f);
}

TEST(FormatOneInteger, PutsTheCountInTheFirstIntegerConversionOnly) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%d lives left", "2 lives left"},
      {"Lives: %i", "Lives: 2"},
      {"%u%d", "2%d"},
      {"100%% and %d", "100% and 2"},
      {"%s%n%x %d", "%s%n%x 2"},
      {"no number", "no number"},
      {"%", "%"},
      {"", ""},
  };
  // Only the first integer conversion takes the 2. Others such as %s and %n are copied as plain
  // text, so no missing argument is read.
  for (const auto& c : cases) {
    char out[64];
    FormatOneInteger(c.text, 2, out);
    EXPECT_STREQ(out, c.expected) << c.text;
  }
  // The buffer holds 63 characters and the terminator, so a long text is cut, even in the middle
  // of the number: 61 letters leave room for just "12" of 12345.
  char out[64];
  const std::string longText = std::string(100, 'x') + "%d";
  FormatOneInteger(longText.c_str(), 7, out);
  EXPECT_EQ(std::string(out), std::string(63, 'x'));
  FormatOneInteger((std::string(61, 'y') + "%d").c_str(), 12345, out);
  EXPECT_EQ(std::string(out), std::string(61, 'y') + "12");
}

}  // namespace
