// Motion groups stepped by the level: turning on, swinging between the limits, a sine, and
// the rotation matrix of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Kernel/ZR_LevelMotion.h"
#include "Kernel/ZR_MotionGroup.h"

namespace {

// Init comes first so that what a test does not set, such as the limits, holds its default.
// swingModes[0] selects the sine and swingModes[1] the swing between limits.
CZR_MotionGroup Group(std::uint32_t kind, float rate, bool oscillating, bool sine) {
  CZR_MotionGroup group;
  CZR_MotionGroup::Init(group);
  group.m_block.motionKind = kind;
  group.m_block.angularSpeed = rate;
  group.m_block.swingModes[0] = sine ? 1 : 0;
  group.m_block.swingModes[1] = oscillating ? 1 : 0;
  return group;
}

TEST(LevelMotion, APingPongGroupSwingsBetweenItsLimits) {
  CZR_MotionGroup group = Group(2, 0.0001f, true, false);
  float lowest = 0, highest = 0;
  int turns = 0;
  float rate = group.m_block.angularSpeed;
  // At 0.0001 a step the first limit, about 0.2617, comes after some 2617 steps and each later one
  // about 5233 steps on. That gives turns near 2617, 7850, 13083 and 18317.
  for (int step = 0; step < 20000; ++step) {
    UpdateLevelMotion(group, 1.0f);
    lowest = std::min(lowest, group.m_block.angles[1]);
    highest = std::max(highest, group.m_block.angles[1]);
    // Turning back changes the stored angularSpeed itself, so a difference from the last step
    // counts as a turn.
    if (group.m_block.angularSpeed != rate) ++turns;
    rate = group.m_block.angularSpeed;
  }
  EXPECT_NEAR(highest, 0.26167f, 0.0002f);
  EXPECT_NEAR(lowest, -0.26167f, 0.0002f);
  // The angle must reach the limit before it turns, and may pass it by part of a step.
  EXPECT_GE(highest, 30 * kMotionLimitScale);
  EXPECT_LE(lowest, -30 * kMotionLimitScale);
  EXPECT_GE(turns, 3);
  EXPECT_FLOAT_EQ(group.m_block.rotation.Row(0).x, std::cos(group.m_block.angles[1]));
  EXPECT_FLOAT_EQ(group.m_block.rotation.Row(0).z, -std::sin(group.m_block.angles[1]));
}

TEST(LevelMotion, TurningAndSineGroups) {
  CZR_MotionGroup turning = Group(1, 0.002f, false, false);
  for (int step = 0; step < 1000; ++step) UpdateLevelMotion(turning, 1.0f);
  // 1000 steps of 0.002 make 2.0; the tolerance allows for rounding in the repeated additions.
  EXPECT_NEAR(turning.m_block.angles[0], 2.0f, 1e-3f);  // past every limit
  EXPECT_FLOAT_EQ(turning.m_block.rotation.Row(1).z, std::sin(turning.m_block.angles[0]));

  CZR_MotionGroup sine = Group(4, 0.01f, true, true);
  // The sine works from the total time, not from the last angle: 0.01 * 50 = 0.5 goes into the
  // sine. It also wins when both swing flags are set.
  UpdateLevelMotion(sine, 50.0f);
  EXPECT_EQ(sine.m_block.swingTime, 50.0f);
  EXPECT_FLOAT_EQ(sine.m_block.angles[2], 30 * std::sin(0.5f) * kMotionLimitScale);
  EXPECT_FLOAT_EQ(sine.m_block.rotation.Row(0).y, std::sin(sine.m_block.angles[2]));
}

TEST(LevelMotion, AxisGroupsTurnAboutTheirAxisAndOtherKindsNotAtAll) {
  CZR_MotionGroup axis = Group(5, 0.001f, false, false);
  axis.m_block.axis[0] = 0;
  axis.m_block.axis[1] = 0;
  axis.m_block.axis[2] = 2;  // z, not normalised
  UpdateLevelMotion(axis, 500.0f);
  // An axis group keeps its angle in angles[1] whatever its axis is: 0.001 * 500 = 0.5.
  EXPECT_FLOAT_EQ(axis.m_block.angles[1], 0.5f);
  EXPECT_FLOAT_EQ(axis.m_block.rotation.Row(0).x, std::cos(0.5f));
  EXPECT_FLOAT_EQ(axis.m_block.rotation.Row(0).y, std::sin(0.5f));
  EXPECT_FLOAT_EQ(axis.m_block.rotation.Row(2).z, 1.0f);

  CZR_MotionGroup none = Group(3, 0.001f, false, false);
  UpdateLevelMotion(none, 500.0f);
  EXPECT_EQ(none.m_block.angles[0] + none.m_block.angles[1] + none.m_block.angles[2], 0.0f);
  EXPECT_EQ(none.m_block.rotation.Row(0).x, 1.0f);
}

}  // namespace
