// The physics world as the game describes it: its description and its twelve materials with
// their friction and restitution, in the order of creation. Header-only over the physics
// engine, so that the engine's scenario tests and benchmarks build the game's own world
// without the game's behaviours.
#pragma once

#include <cfloat>

#include "physics/PhysDesc.h"

struct GameMaterialValues {
  const char* name;
  float friction;
  float tangential;
  float restitution;
};

// In the order of GameMaterial (Kernel/ZR_GameMaterial.h).
inline constexpr GameMaterialValues kGameMaterialValues[] = {
    {"ball", FLT_MAX, 1.0f, 0.0f},   {"Stone", 10.0f, 0.15f, 0.1f},  {"Wall", 0.0f, 0.0f, 0.0f},
    {"Ground", 10.0f, 0.15f, 0.1f},  {"Order", 10.0f, 0.15f, 0.1f},  {"Bullet", 10.0f, 0.15f, 0.1f},
    {"UnDestroy", 0.0f, 0.0f, 0.0f}, {"Explosion", 0.0f, 0.0f, 0.0f}, {"Board", 0.0f, 0.0f, 0.0f},
    {"Enemy", 10.0f, 0.15f, 0.1f},   {"Lighting", 0.0f, 0.0f, 0.0f},  {"Meteor", 0.0f, 0.0f, 0.0f},
};

inline PhysWorldDesc GameWorldDesc() {
  PhysWorldDesc desc;
  desc.gravity.Set(0.0f, -40.0f, 0.0f, 0.0f);
  desc.maxContactsPerTest = 2;
  desc.penetrationSlop = 0.2f;
  desc.gridMin.Set(-10.0f, -10.0f, -10.0f, 0.0f);
  desc.gridMax.Set(190.0f, 190.0f, 190.0f, 0.0f);
  for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 10;
  desc.maxIterations = 10;
  desc.minIterations = 3;
  desc.maxPeriod = 10;
  desc.minPeriod = 3;
  desc.wakeThreshold = 180.0f;
  return desc;
}
