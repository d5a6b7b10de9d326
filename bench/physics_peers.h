// What the two peer engines share: surface coefficients, rest thresholds and rotations, set
// to come as close to our engine's behaviour as each peer's model allows.
#pragma once

#include "physics/PhysRotation.h"
#include "physics_scenes.h"

namespace physics_bench {

// Friction coefficient and restitution of a surface in both peers; a pair combines them by
// product, as Bullet does.
struct PeerSurface {
  float friction;
  float restitution;
};

inline PeerSurface PeerSurfaceOf(Surface surface) {
  switch (surface) {
    case Surface::kStone:
    case Surface::kGround: return {0.7f, 0.3f};
    case Surface::kWall:
    case Surface::kBall: return {0.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

// Rest thresholds close to our engine's: 0.2 of travel over the 0.7 s sleep time, 0.1 rad/s.
inline constexpr float kPeerLinearRest = 0.3f;
inline constexpr float kPeerAngularRest = 0.1f;
inline constexpr float kPeerRestTime = 0.7f;

// Our row-vector rotation of the Euler angles, as a column-vector rotation: the transpose.
inline void PeerRotation(const BodyPlan& plan, float out[3][3]) {
  CMatrix4 rows;
  EulerToMatrix(rows, plan.euler[0], plan.euler[1], plan.euler[2]);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = rows.Row(j).Component(i);
  }
}

}  // namespace physics_bench
