// The one-sided step by which the friendly UFOs and the flying creatures turn and change speed.
#pragma once

// Above the target the value drops by the step; then, if it lies below the target, it rises
// by the step. So a value at the target stays, one above it by less than a step comes back
// to where it was, and one below it rises by a whole step, past the target if need be.
inline float StepToward(float value, float target, float step) {
  if (value > target) value -= step;
  if (value < target) value += step;
  return value;
}
