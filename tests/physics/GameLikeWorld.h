// A world laid out like the game's: its description, twelve materials after "Default", the
// ground and five walls around a field 160 wide, an injected step clock, and a recorder of
// material-pair callbacks. Header-only so that every scenario program can include it.
#pragma once

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "platform/win32/win32.h"

namespace physics_test {

enum GameMaterial : std::int32_t {
  kBall = 1, kStone, kWall, kGround, kOrder, kBullet, kUnDestroy, kExplosion, kBoard, kEnemy,
  kLighting, kMeteor,
};

// The frame time of a 60 Hz frame in milliseconds, times 0.0005: one of its two sub-steps.
inline constexpr float kStep = 16.0f * 0.0005f;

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

// One recorded callback: the contact as the callback saw it.
struct CallbackRecord {
  std::uint32_t step;
  std::uint32_t contactIndex;
  CPhysBody* body1;
  CPhysBody* body2;
  CPhysBody* member1;
  CPhysBody* member2;
  CVector4 normal;
};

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

class GameLikeWorld {
 public:
  GameLikeWorld() : m_world(std::make_unique<CPhysWorld>(GameWorldDesc())) {
    s_current = this;
    CPhysPlane* ground = AddPlane(0, 1, 0, 0, "Ground");
    ground->m_grounded = 1;
    const struct { const char* name; float friction, tangential, restitution; } materials[] = {
        {"ball", FLT_MAX, 1.0f, 0.0f}, {"Stone", 10.0f, 0.15f, 0.1f}, {"Wall", 0, 0, 0},
        {"Ground", 10.0f, 0.15f, 0.1f}, {"Order", 10.0f, 0.15f, 0.1f},
        {"Bullet", 10.0f, 0.15f, 0.1f}, {"UnDestroy", 0, 0, 0}, {"Explosion", 0, 0, 0},
        {"Board", 0, 0, 0}, {"Enemy", 10.0f, 0.15f, 0.1f}, {"Lighting", 0, 0, 0},
        {"Meteor", 0, 0, 0}};
    for (const auto& m : materials) {
      m_world->CreateMaterial(m.friction, m.tangential, m.restitution, m.name);
    }
    ground->SetMaterial(kGround);
    AddPlane(1, 0, 0, 0, "WallLeft")->SetMaterial(kWall);
    AddPlane(0, 0, 1, 0, "WallBuck")->SetMaterial(kWall);
    AddPlane(0, 0, -1, -180, "WallFront")->SetMaterial(kWall);
    AddPlane(-1, 0, 0, -160, "WallRight")->SetMaterial(kWall);
    AddPlane(0, -1, 0, -160, "WallUp")->SetMaterial(kWall);
  }
  ~GameLikeWorld() { s_current = nullptr; }

  CPhysWorld& World() { return *m_world; }
  const std::vector<CallbackRecord>& Callbacks() const { return m_callbacks; }
  std::uint32_t StepsTaken() const { return m_steps; }

  // A resting body like a brick: sleeps, feels gravity, the game's brick thresholds.
  CPhysSphere* AddBrickSphere(float x, float y, float z, float radius, bool asleep,
                              GameMaterial material = kStone) {
    PhysBodyDesc desc = BrickDesc(x, y, z, asleep, material);
    return m_world->CreateSphere(radius, &desc);
  }

  // The same brick as a box of the given full sizes.
  CPhysBox* AddBrickBox(float x, float y, float z, float sizeX, float sizeY, float sizeZ) {
    PhysBodyDesc desc = BrickDesc(x, y, z, false, kStone);
    std::strcpy(desc.name, "BrickBox");
    return m_world->CreateBox(sizeX, sizeY, sizeZ, &desc);
  }

  // A ball like the game's: tracked, light, driven by a force callback along a direction.
  CPhysSphere* AddBall(float x, float z, float dirX, float dirZ, float speed) {
    PhysBodyDesc desc;
    desc.position.Set(x, 3.0f, z, 0.0f);
    desc.mass = 0.01f;
    desc.inertia = 0.01f;
    desc.flags = PHYS_GRAVITY | PHYS_TRACKED;
    desc.material = kBall;
    std::strcpy(desc.name, "ball");
    CPhysSphere* ball = m_world->CreateSphere(3.0f, &desc);
    ball->m_group = 5000000;
    ball->m_pForceCallback = &GameLikeWorld::BallForce;
    ball->m_pIntegrator = &CPhysBody::IntegrateFixedGravity;
    m_ball = ball;
    m_ballDirection.Set(dirX, 0.0f, dirZ, 0.0f);
    m_ballSpeed = speed;
    return ball;
  }

  // Registers the recorder for a pair; with reflect, the ball turns back from the struck body.
  void RecordPair(GameMaterial a, GameMaterial b, bool reflect) {
    m_world->SetPairCallback(a, b, reflect ? &GameLikeWorld::RecordAndReflect
                                           : &GameLikeWorld::Record);
  }

  void Step() {
    ++m_steps;
    m_world->Step(kStep);
  }

  const CVector4& BallDirection() const { return m_ballDirection; }

 private:
  static PhysBodyDesc BrickDesc(float x, float y, float z, bool asleep, GameMaterial material) {
    PhysBodyDesc desc;
    desc.position.Set(x, y, z, 0.0f);
    desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
    desc.sleepTime = 0.7f;
    desc.angularRest = 0.1f;
    desc.positionRest = 0.2f;
    desc.isAsleep = asleep ? 1 : 0;
    desc.material = material;
    std::strcpy(desc.name, "Brick");
    return desc;
  }

  CPhysPlane* AddPlane(float nx, float ny, float nz, float d, const char* name) {
    CPhysPlane* plane = m_world->CreatePlane(nx, ny, nz, d, nullptr);
    plane->SetMass(0.0f, 0.0f);
    std::strcpy(plane->m_name, name);
    return plane;
  }

  static void BallForce(CPhysBody* body) {
    GameLikeWorld& self = *s_current;
    body->m_velocity.x = self.m_ballDirection.x * self.m_ballSpeed;
    body->m_velocity.z = self.m_ballDirection.z * self.m_ballSpeed;
  }

  static void Record(PhysContact* c) {
    GameLikeWorld& self = *s_current;
    self.m_callbacks.push_back({self.m_steps,
                                static_cast<std::uint32_t>(c - self.m_world->m_pContacts),
                                c->pBody1, c->pBody2, c->pMember1, c->pMember2, c->normal});
  }

  // Mirrors the ball's direction in the contact normal turned towards the ball, as the
  // game's ball does on a brick.
  static void RecordAndReflect(PhysContact* c) {
    Record(c);
    GameLikeWorld& self = *s_current;
    CVector4 n = c->normal;
    if (c->pBody1 == self.m_ball) n = -n;
    n.y = 0.0f;
    n.Normalize();
    const float along = self.m_ballDirection.Dot(n);
    if (along < 0.0f) {
      self.m_ballDirection -= n * (2.0f * along);
      self.m_ballDirection.Normalize();
    }
  }

  static inline GameLikeWorld* s_current = nullptr;
  std::unique_ptr<CPhysWorld> m_world;
  std::vector<CallbackRecord> m_callbacks;
  std::uint32_t m_steps = 0;
  CPhysBody* m_ball = nullptr;
  CVector4 m_ballDirection{0.0f, 0.0f, 0.0f, 0.0f};
  float m_ballSpeed = 0.0f;
};

}  // namespace physics_test
