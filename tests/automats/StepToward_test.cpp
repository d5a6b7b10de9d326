#include "automats/StepToward.h"

#include <gtest/gtest.h>

TEST(StepToward, FallsOnlyWhenAboveAndRisesByAWholeStepWhenBelow) {
  struct Case {
    float value, target, step, expected;
  } const cases[] = {
      {1.0f, 1.0f, 0.25f, 1.0f},     // at the target: stays
      {1.1f, 1.0f, 0.25f, 1.1f},     // above by less than a step: down and back up
      {2.0f, 1.0f, 0.25f, 1.75f},    // above by more: one step down
      {0.9f, 1.0f, 0.25f, 1.15f},    // below by less than a step: past the target
      {0.0f, 1.0f, 0.25f, 0.25f},    // below by more: one step up
      {-0.5f, -1.0f, 0.5f, -1.0f},   // above by exactly a step: lands on it
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(StepToward(c.value, c.target, c.step), c.expected) << c.value << " -> " << c.target;
  }
}
