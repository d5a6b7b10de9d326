// Stepping a scenario under the invariant checker, shared by the scenario programs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "physics/GameLikeWorld.h"
#include "physics/PhysInvariants.h"

namespace physics_test {

// Steps the scene, checking the world's invariants after every step; stops at the first
// step that breaks one.
inline void StepChecked(GameLikeWorld& scene, int steps = 1) {
  for (int i = 0; i < steps; ++i) {
    const WorldSnapshot before = SnapshotBeforeStep(scene.World());
    scene.Step();
    ExpectWorldInvariants(scene.World(), before);
    if (::testing::Test::HasFailure()) FAIL() << "after step " << scene.StepsTaken();
  }
}

inline int StepsFor(float seconds) { return static_cast<int>(seconds / kStep); }

// Steps until every body given sleeps, at most the given simulated time.
inline bool StepUntilAsleep(GameLikeWorld& scene, std::initializer_list<CPhysBody*> bodies,
                            float seconds) {
  for (int i = 0; i < StepsFor(seconds); ++i) {
    bool all = true;
    for (CPhysBody* b : bodies) all = all && b->m_asleep;
    if (all) return true;
    StepChecked(scene);
    if (::testing::Test::HasFailure()) return false;
  }
  return false;
}

}  // namespace physics_test
