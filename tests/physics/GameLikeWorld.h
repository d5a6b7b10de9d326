// A world laid out like the game's: its description, twelve materials after "Default", the
// ground and five walls around a field 160 wide, bricks and a ball, and a recorder of
// material-pair callbacks. Header-only so that every scenario program can include it.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "physics/GameWorldSetup.h"
#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace physics_test {

// The frame time of a 60 Hz frame in milliseconds, times 0.0005: one of its two sub-steps.
inline constexpr float kStep = 16.0f * 0.0005f;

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

class GameLikeWorld {
 public:
  GameLikeWorld() : m_world(std::make_unique<CPhysWorld>(GameWorldDesc())) {
    s_current = this;
    CreateGameMaterials(*m_world);
    const struct { float nx, ny, nz, d; GameMaterial material; const char* name; } planes[] = {
        {0, 1, 0, 0, kGround, "Ground"},      {1, 0, 0, 0, kWall, "WallLeft"},
        {0, 0, 1, 0, kWall, "WallBuck"},      {0, 0, -1, -180, kWall, "WallFront"},
        {-1, 0, 0, -160, kWall, "WallRight"}, {0, -1, 0, -160, kWall, "WallUp"}};
    for (const auto& p : planes) {
      AddFieldPlane(*m_world, p.nx, p.ny, p.nz, p.d, p.material, p.name);
    }
  }
  ~GameLikeWorld() { s_current = nullptr; }

  CPhysWorld& World() { return *m_world; }
  const std::vector<CallbackRecord>& Callbacks() const { return m_callbacks; }
  std::uint32_t StepsTaken() const { return m_steps; }

  // A resting body like a brick: sleeps, feels gravity, the game's brick thresholds.
  CPhysSphere* AddBrickSphere(float x, float y, float z, float radius, bool asleep,
                              GameMaterial material = kStone) {
    PhysBodyDesc desc = GameBrickDesc(x, y, z, material);
    desc.isAsleep = asleep ? 1 : 0;
    return m_world->CreateSphere(radius, &desc);
  }

  // The same brick as a box of the given full sizes.
  CPhysBox* AddBrickBox(float x, float y, float z, float sizeX, float sizeY, float sizeZ) {
    PhysBodyDesc desc = GameBrickDesc(x, y, z);
    std::strcpy(desc.name, "BrickBox");
    return m_world->CreateBox(sizeX, sizeY, sizeZ, &desc);
  }

  // A ball like the game's: tracked, light, driven by a force callback along a direction.
  CPhysSphere* AddBall(float x, float z, float dirX, float dirZ, float speed) {
    PhysBodyDesc desc = GameBallDesc(x, 3.0f, z);
    CPhysSphere* ball = m_world->CreateSphere(3.0f, &desc);
    MakeGameBall(*ball, &GameLikeWorld::BallForce);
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
