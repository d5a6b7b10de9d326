// The debris behaviours' random throws, spins and drifts, each drawn from the game's one
// generator.
#pragma once

#include "platform/crt/crt.h"

// (rand() % range - offset) x step.
inline float RandomStep(int range, int offset, float step = 1.0f) {
  return static_cast<float>(crt::rand() % range - offset) * step;
}
