// The sphere: balls, the paddle's collision body, bullets, explosions, round bricks.
#pragma once

#include "physics/PhysBody.h"

class CPhysSphere : public CPhysBody {
 public:
  // A negative radius becomes 1.0.
  CPhysSphere(float radius, PhysBodyDesc* desc);

  void UpdateBounds() override;

  float m_radius;
  float m_radiusSquared;  // kept beside the radius for the game, which resizes spheres
};
