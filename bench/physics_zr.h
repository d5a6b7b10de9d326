// Our engine's side of the benchmark: the world as the game sets it up (its description, the
// twelve materials after "Default", the six planes; the scenario tests build theirs from the
// same pieces), bricks built by the brick rule, with the settling integrator when the scene
// starts them asleep, and tracked balls steered by a force callback and a pair callback. A
// second variant runs the full collision pass on every step instead of every fourth.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "physics/GameWorldSetup.h"
#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysMesh.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "physics_scenes.h"

namespace physics_bench {

class ZrScene {
 public:
  static constexpr const char* kEngine = "zr";

  explicit ZrScene(const SceneSpec& scene) : ZrScene(scene, false) {}

  void Step() {
    // A counter at the period makes the coming step a full pass, as the game makes its first
    // step after clearing the world; the adaptation after that pass sets it back to 0.
    if (m_fullPassEveryStep) m_world->m_stepCounter = m_world->m_period;
    m_world->Step(kStepSeconds);
  }

  int Bodies() const { return static_cast<int>(m_bodies.size()); }

  int AwakeBodies() const {
    int awake = 0;
    for (const CPhysBody* body : m_bodies) awake += body->m_asleep ? 0 : 1;
    return awake;
  }

 protected:
  ZrScene(const SceneSpec& scene, bool fullPassEveryStep)
      : m_fullPassEveryStep(fullPassEveryStep),
        m_world(std::make_unique<CPhysWorld>(WorldDesc())),
        m_mesh(kMeshEdge),
        m_meshVertices(Vectors(m_mesh.vertices)) {
    physics_test::CreateGameMaterials(*m_world);
    for (const PlaneSpec& plane : kFieldPlanes) AddPlane(plane);
    for (physics_test::GameMaterial struck : {physics_test::kStone, physics_test::kWall}) {
      m_world->SetPairCallback(physics_test::kBall, struck, &ZrScene::ReflectBall);
    }
    m_headings.reserve(scene.bodies.size());
    for (const BodyPlan& body : scene.bodies) AddBody(body, scene.start);
  }

 private:
  static std::vector<CVector4> Vectors(const std::vector<float>& xyz) {
    std::vector<CVector4> vectors;
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
      vectors.push_back({xyz[i], xyz[i + 1], xyz[i + 2], 0.0f});
    }
    return vectors;
  }

  // The game's world with the gravity, slop and solver passes every engine here shares.
  static PhysWorldDesc WorldDesc() {
    PhysWorldDesc desc = GameWorldDesc();
    desc.gravity.Set(0.0f, kGravityY, 0.0f, 0.0f);
    desc.penetrationSlop = kPenetrationSlop;
    desc.maxIterations = kSolverIterations;
    return desc;
  }

  void AddPlane(const PlaneSpec& plan) {
    const bool ground = plan.surface == Surface::kGround;
    physics_test::AddFieldPlane(*m_world, plan.nx, plan.ny, plan.nz, plan.d,
                                ground ? physics_test::kGround : physics_test::kWall,
                                ground ? "Ground" : "Wall");
  }

  void AddBody(const BodyPlan& plan, BrickStart start) {
    if (plan.ball) {
      AddBall(plan);
      return;
    }
    PhysBodyDesc desc =
        physics_test::GameBrickDesc(plan.position[0], plan.position[1], plan.position[2]);
    desc.mass = plan.mass;
    desc.inertia = plan.inertia;
    CPhysBody* body = CreateShape(plan, desc);
    body->SetOrientation(plan.euler[0], plan.euler[1], plan.euler[2]);
    if (start == BrickStart::kAsleep) body->m_pIntegrator = &CPhysBody::IntegrateSettling;
    m_bodies.push_back(body);
  }

  CPhysBody* CreateShape(const BodyPlan& plan, PhysBodyDesc& desc) {
    switch (plan.shape) {
      case Shape::kSphere: return m_world->CreateSphere(0.5f * plan.size, &desc);
      case Shape::kBox: return m_world->CreateBox(plan.size, plan.size, plan.size, &desc);
      case Shape::kMesh:
        return m_world->CreateMesh(m_mesh.VertexCount(), m_meshVertices.data(),
                                   m_mesh.TriangleCount(), m_mesh.indices.data(), &desc);
    }
    return nullptr;
  }

  void AddBall(const BodyPlan& plan) {
    m_headings.push_back(plan.heading);
    PhysBodyDesc desc =
        physics_test::GameBallDesc(plan.position[0], plan.position[1], plan.position[2]);
    desc.mass = plan.mass;
    desc.inertia = plan.inertia;
    desc.pOwner = &m_headings.back();
    CPhysSphere* ball = m_world->CreateSphere(0.5f * plan.size, &desc);
    physics_test::MakeGameBall(*ball, &ZrScene::SteerBall);
    m_bodies.push_back(ball);
  }

  static void SteerBall(CPhysBody* ball) {
    const auto& heading = *static_cast<const BallHeading*>(ball->GetOwner());
    ball->m_velocity.x = heading.x * heading.speed;
    ball->m_velocity.z = heading.z * heading.speed;
  }

  static void ReflectBall(PhysContact* contact) {
    CPhysBody* ball = contact->pBody1;
    if (ball->m_pMaterial->m_index != physics_test::kBall) ball = contact->pBody2;
    auto& heading = *static_cast<BallHeading*>(ball->GetOwner());
    const CVector4 toBall = *ball->m_pPosition - contact->point;
    heading.Reflect(contact->normal.x, contact->normal.z, toBall.x, toBall.z);
  }

  // The quality control times each step by the millisecond clock; a clock that advances by
  // one millisecond per reading keeps it at its best quality, the most work per step, in
  // every run whatever the machine's speed.
  physics_test::SteppedClock m_clock;
  bool m_fullPassEveryStep;
  std::unique_ptr<CPhysWorld> m_world;
  CubeMesh m_mesh;
  std::vector<CVector4> m_meshVertices;
  std::vector<CPhysBody*> m_bodies;
  std::vector<BallHeading> m_headings;  // reserved up front: the balls point into it
};

// Our engine with the full collision pass on every step: every body's contacts found anew at
// each step, as the peers find theirs, in place of the solver re-using the contacts of the
// last full pass for the awake untracked bodies between full passes.
class ZrFullPassScene : public ZrScene {
 public:
  static constexpr const char* kEngine = "zr_full";

  explicit ZrFullPassScene(const SceneSpec& scene) : ZrScene(scene, true) {}
};

}  // namespace physics_bench
