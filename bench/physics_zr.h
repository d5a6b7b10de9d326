// Our engine's side of the benchmark: the world as the game sets it up (its description, the
// twelve materials after "Default", the six planes), bricks built by the brick rule with the
// settling integrator, and tracked balls steered by a force callback and a pair callback.
#pragma once

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysMesh.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "physics_scenes.h"
#include "platform/win32/win32.h"

namespace physics_bench {

class ZrScene {
 public:
  static constexpr const char* kEngine = "zr";

  explicit ZrScene(const SceneSpec& scene)
      : m_world(std::make_unique<CPhysWorld>(WorldDesc())),
        m_mesh(kMeshEdge),
        m_meshVertices(Vectors(m_mesh.vertices)) {
    CreateMaterials();
    for (const PlaneSpec& plane : kFieldPlanes) AddPlane(plane);
    m_world->SetPairCallback(kBall, kStone, &ZrScene::ReflectBall);
    m_world->SetPairCallback(kBall, kWall, &ZrScene::ReflectBall);
    m_headings.reserve(scene.bodies.size());
    for (const BodySpec& body : scene.bodies) AddBody(body);
  }

  void Step() { m_world->Step(kStepSeconds); }

  int Bodies() const { return static_cast<int>(m_bodies.size()); }

  int AwakeBodies() const {
    int awake = 0;
    for (const CPhysBody* body : m_bodies) awake += body->m_asleep ? 0 : 1;
    return awake;
  }

 private:
  // The game's material list: the positions the quality control and the callbacks rely on.
  enum Material : std::int32_t { kBall = 1, kStone, kWall, kGround };

  // The quality control times each step by the millisecond clock; a clock that advances by
  // one millisecond per reading keeps it at its best quality, the most work per step, in
  // every run whatever the machine's speed.
  class FastClock {
   public:
    FastClock() {
      win32::SetClockForTesting([this] { return m_now += 1; });
    }
    ~FastClock() { win32::SetClockForTesting({}); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;

   private:
    DWORD m_now = 1000;
  };

  static std::vector<CVector4> Vectors(const std::vector<float>& xyz) {
    std::vector<CVector4> vectors;
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
      vectors.push_back({xyz[i], xyz[i + 1], xyz[i + 2], 0.0f});
    }
    return vectors;
  }

  static PhysWorldDesc WorldDesc() {
    PhysWorldDesc desc;
    desc.gravity.Set(0.0f, kGravityY, 0.0f, 0.0f);
    desc.maxContactsPerTest = 2;
    desc.penetrationSlop = kPenetrationSlop;
    desc.gridMin.Set(-10.0f, -10.0f, -10.0f, 0.0f);
    desc.gridMax.Set(190.0f, 190.0f, 190.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 10;
    desc.maxIterations = kSolverIterations;
    desc.minIterations = 3;
    desc.maxPeriod = 10;
    desc.minPeriod = 3;
    desc.wakeThreshold = 180.0f;
    return desc;
  }

  void CreateMaterials() {
    const struct { const char* name; float friction, tangential, restitution; } materials[] = {
        {"ball", FLT_MAX, 1.0f, 0.0f}, {"Stone", 10.0f, 0.15f, 0.1f}, {"Wall", 0, 0, 0},
        {"Ground", 10.0f, 0.15f, 0.1f}, {"Order", 10.0f, 0.15f, 0.1f},
        {"Bullet", 10.0f, 0.15f, 0.1f}, {"UnDestroy", 0, 0, 0}, {"Explosion", 0, 0, 0},
        {"Board", 0, 0, 0}, {"Enemy", 10.0f, 0.15f, 0.1f}, {"Lighting", 0, 0, 0},
        {"Meteor", 0, 0, 0}};
    for (const auto& m : materials) {
      m_world->CreateMaterial(m.friction, m.tangential, m.restitution, m.name);
    }
  }

  void AddPlane(const PlaneSpec& spec) {
    CPhysPlane* plane = m_world->CreatePlane(spec.nx, spec.ny, spec.nz, spec.d, nullptr);
    plane->SetMass(0.0f, 0.0f);
    plane->SetMaterial(spec.surface == Surface::kGround ? kGround : kWall);
    if (spec.surface == Surface::kGround) plane->m_grounded = 1;
  }

  void AddBody(const BodySpec& spec) {
    PhysBodyDesc desc;
    desc.position.Set(spec.position[0], spec.position[1], spec.position[2], 0.0f);
    desc.mass = spec.mass;
    desc.inertia = spec.inertia;
    if (spec.ball) {
      AddBall(spec, desc);
      return;
    }
    desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
    desc.sleepTime = 0.7f;
    desc.angularRest = 0.1f;
    desc.positionRest = 0.2f;
    desc.material = kStone;
    std::strcpy(desc.name, "brick");
    CPhysBody* body = CreateShape(spec, desc);
    body->SetOrientation(spec.euler[0], spec.euler[1], spec.euler[2]);
    body->m_pIntegrator = &CPhysBody::IntegrateSettling;
    m_bodies.push_back(body);
  }

  CPhysBody* CreateShape(const BodySpec& spec, PhysBodyDesc& desc) {
    switch (spec.shape) {
      case Shape::kSphere: return m_world->CreateSphere(0.5f * spec.size, &desc);
      case Shape::kBox: return m_world->CreateBox(spec.size, spec.size, spec.size, &desc);
      case Shape::kMesh:
        return m_world->CreateMesh(m_mesh.VertexCount(), m_meshVertices.data(),
                                   m_mesh.TriangleCount(), m_mesh.indices.data(), &desc);
    }
    return nullptr;
  }

  void AddBall(const BodySpec& spec, PhysBodyDesc& desc) {
    m_headings.push_back(spec.heading);
    desc.flags = PHYS_GRAVITY | PHYS_TRACKED;
    desc.material = kBall;
    desc.pOwner = &m_headings.back();
    std::strcpy(desc.name, "ball");
    CPhysSphere* ball = m_world->CreateSphere(0.5f * spec.size, &desc);
    ball->m_group = 5000000;
    ball->m_pForceCallback = &ZrScene::SteerBall;
    ball->m_pIntegrator = &CPhysBody::IntegrateFixedGravity;
    m_bodies.push_back(ball);
  }

  static void SteerBall(CPhysBody* ball) {
    const auto& heading = *static_cast<const BallHeading*>(ball->GetOwner());
    ball->m_velocity.x = heading.x * heading.speed;
    ball->m_velocity.z = heading.z * heading.speed;
  }

  static void ReflectBall(PhysContact* contact) {
    CPhysBody* ball = contact->pBody1;
    if (ball->m_pMaterial->m_index != kBall) ball = contact->pBody2;
    auto& heading = *static_cast<BallHeading*>(ball->GetOwner());
    const CVector4 toBall = *ball->m_pPosition - contact->point;
    heading.Reflect(contact->normal.x, contact->normal.z, toBall.x, toBall.z);
  }

  FastClock m_clock;
  std::unique_ptr<CPhysWorld> m_world;
  CubeMesh m_mesh;
  std::vector<CVector4> m_meshVertices;
  std::vector<CPhysBody*> m_bodies;
  std::vector<BallHeading> m_headings;  // reserved up front: the balls point into it
};

}  // namespace physics_bench
