// The pieces of a world set up as the game sets it up, shared by the scenario tests and the
// benchmark: the game's own description and materials (automats/GameWorldDesc.h), the planes of its field,
// its bricks and balls, and a millisecond clock that makes every step take a chosen time.
// Header-only and free of the test framework, so that the benchmark can include it.
#pragma once

#include <cstdint>
#include <cstring>

#include "automats/GameWorldDesc.h"
#include "physics/PhysBody.h"
#include "physics/PhysDesc.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "platform/win32/win32.h"

namespace physics_test {

// The game's material list: the positions the quality control and the callbacks rely on.
enum GameMaterial : std::int32_t {
  kBall = 1, kStone, kWall, kGround, kOrder, kBullet, kUnDestroy, kExplosion, kBoard, kEnemy,
  kLighting, kMeteor,
};

// The game's materials after the world's own "Default", in their order.
inline void CreateGameMaterials(CPhysWorld& world) {
  for (const GameMaterialValues& m : kGameMaterialValues) {
    world.CreateMaterial(m.friction, m.tangential, m.restitution, m.name);
  }
}

// A plane bounding the field: massless, of the given material; the ground is grounded.
inline CPhysPlane* AddFieldPlane(CPhysWorld& world, float nx, float ny, float nz, float d,
                                 GameMaterial material, const char* name) {
  CPhysPlane* plane = world.CreatePlane(nx, ny, nz, d, nullptr);
  plane->SetMass(0.0f, 0.0f);
  plane->SetMaterial(material);
  if (material == kGround) plane->m_grounded = 1;
  std::strcpy(plane->m_name, name);
  return plane;
}

// A brick by the game's rule: feels gravity, may sleep, the brick rest thresholds.
inline PhysBodyDesc GameBrickDesc(float x, float y, float z, GameMaterial material = kStone) {
  PhysBodyDesc desc;
  desc.position.Set(x, y, z, 0.0f);
  desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
  desc.sleepTime = 0.7f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.2f;
  desc.material = material;
  std::strcpy(desc.name, "Brick");
  return desc;
}

// A ball like the game's: light, feels gravity, tracked.
inline PhysBodyDesc GameBallDesc(float x, float y, float z) {
  PhysBodyDesc desc;
  desc.position.Set(x, y, z, 0.0f);
  desc.mass = 0.01f;
  desc.inertia = 0.01f;
  desc.flags = PHYS_GRAVITY | PHYS_TRACKED;
  desc.material = kBall;
  std::strcpy(desc.name, "ball");
  return desc;
}

// What the game gives a ball once it exists: its group, the force callback that steers it at
// every step and the integrator that keeps gravity fixed.
inline void MakeGameBall(CPhysSphere& ball, PhysForceCallback steer) {
  ball.m_group = 5000000;
  ball.m_pForceCallback = steer;
  ball.m_pIntegrator = &CPhysBody::IntegrateFixedGravity;
}

// The millisecond clock behind timeGetTime advances by a chosen amount at each reading, so
// every step appears to take that long.
class SteppedClock {
 public:
  SteppedClock() {
    win32::SetClockForTesting([this] { return m_now += m_advance; });
  }
  ~SteppedClock() { win32::SetClockForTesting({}); }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  void SetStepMs(DWORD ms) { m_advance = ms; }

 private:
  DWORD m_now = 1000;
  DWORD m_advance = 1;
};

}  // namespace physics_test
