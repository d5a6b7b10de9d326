// Bullet's side of the benchmark (the float build): the dynamic AABB tree broadphase, the
// sequential-impulse solver with our iteration count and slop, our rest thresholds, the scalar
// inertia of the brick rule on every axis, cube meshes as GImpact triangle meshes, Bullet's
// moving triangle-mesh shape, and bricks sleeping from the start when the scene starts them
// asleep. The ground and walls are static boxes, as Bullet's users write them: an infinite
// plane has an infinite bounding box, which the broadphase pairs with every body at every step
// (boxes make the sphere and cube scenes about 1.4 times faster). A scene of meshes keeps the
// planes: GImpact has a test of its own against a plane, but meets a box triangle by triangle,
// three to ten times slower.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "physics_peers.h"
#include "physics_scenes.h"

namespace physics_bench {

class BulletScene {
 public:
  static constexpr const char* kEngine = "bullet";

  explicit BulletScene(const SceneSpec& scene)
      : m_dispatcher(&m_configuration),
        m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
        m_mesh(kMeshEdge),
        m_meshIndices(m_mesh.indices.begin(), m_mesh.indices.end()),
        m_meshArrays(static_cast<int>(m_mesh.TriangleCount()), m_meshIndices.data(),
                     3 * sizeof(int), static_cast<int>(m_mesh.VertexCount()),
                     m_mesh.vertices.data(), 3 * sizeof(float)) {
    btGImpactCollisionAlgorithm::registerAlgorithm(&m_dispatcher);
    m_world.setGravity(btVector3(0, kGravityY, 0));
    btContactSolverInfo& info = m_world.getSolverInfo();
    info.m_numIterations = kSolverIterations;
    info.m_linearSlop = kPenetrationSlop;
    // Bullet keeps the rest time a body needs before it sleeps in a library-wide variable.
    gDeactivationTime = kPeerRestTime;
    // Bounding boxes refreshed for the active bodies only, as users with many sleeping bodies
    // set it (1.15 to 1.25 times faster in S1).
    m_world.setForceUpdateAllAabbs(false);
    const bool meshes = std::any_of(scene.bodies.begin(), scene.bodies.end(),
                                    [](const BodyPlan& body) { return body.shape == Shape::kMesh; });
    for (const PlaneSpec& plane : kFieldPlanes) {
      if (meshes) {
        AddFieldPlane(plane);
      } else {
        AddFieldBox(plane);
      }
    }
    m_balls.reserve(scene.bodies.size());
    for (const BodyPlan& body : scene.bodies) AddBody(body, scene.start);
  }

  ~BulletScene() {
    for (const auto& body : m_rigidBodies) m_world.removeRigidBody(body.get());
  }
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  void Step() {
    m_world.stepSimulation(kStepSeconds, 0);
    ReflectBalls();
    for (Ball& ball : m_balls) Steer(ball);
  }

  int Bodies() const { return static_cast<int>(m_bodies.size()); }

  int AwakeBodies() const {
    int awake = 0;
    for (const btRigidBody* body : m_bodies) awake += body->isActive() ? 1 : 0;
    return awake;
  }

 private:
  struct Ball {
    btRigidBody* body;
    BallHeading heading;
  };

  // Half the thickness of a wall box; its face lies in the plane and it stands outside the
  // field, reaching past the field's edges so that the boxes close the corners.
  static constexpr float kWallHalfThickness = 10.0f;

  void AddFieldPlane(const PlaneSpec& plane) {
    auto shape =
        std::make_unique<btStaticPlaneShape>(btVector3(plane.nx, plane.ny, plane.nz), plane.d);
    AddRigidBody(std::move(shape), 0.0f, btVector3(0, 0, 0), btTransform::getIdentity(),
                 plane.surface);
  }

  void AddFieldBox(const PlaneSpec& plane) {
    const float normal[3] = {plane.nx, plane.ny, plane.nz};
    btVector3 half, centre;
    for (int axis = 0; axis < 3; ++axis) {
      if (normal[axis] != 0.0f) {
        half[axis] = kWallHalfThickness;
        centre[axis] = plane.d / normal[axis] - normal[axis] * kWallHalfThickness;
      } else {
        half[axis] = 0.5f * kFieldSize[axis] + 2.0f * kWallHalfThickness;
        centre[axis] = 0.5f * kFieldSize[axis];
      }
    }
    AddRigidBody(std::make_unique<btBoxShape>(half), 0.0f, btVector3(0, 0, 0),
                 btTransform(btMatrix3x3::getIdentity(), centre), plane.surface);
  }

  std::unique_ptr<btCollisionShape> CreateShape(const BodyPlan& plan) {
    const float half = 0.5f * plan.size;
    switch (plan.shape) {
      case Shape::kSphere: return std::make_unique<btSphereShape>(half);
      case Shape::kBox: return std::make_unique<btBoxShape>(btVector3(half, half, half));
      case Shape::kMesh: {
        auto mesh = std::make_unique<btGImpactMeshShape>(&m_meshArrays);
        mesh->updateBound();
        return mesh;
      }
    }
    return nullptr;
  }

  btRigidBody* AddRigidBody(std::unique_ptr<btCollisionShape> shape, float mass,
                            const btVector3& inertia, const btTransform& pose, Surface surface) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = pose;
    const PeerSurface coefficients = PeerSurfaceOf(surface);
    info.m_friction = coefficients.friction;
    info.m_restitution = coefficients.restitution;
    info.m_linearSleepingThreshold = kPeerLinearRest;
    info.m_angularSleepingThreshold = kPeerAngularRest;
    m_rigidBodies.push_back(std::make_unique<btRigidBody>(info));
    m_shapes.push_back(std::move(shape));
    btRigidBody* body = m_rigidBodies.back().get();
    m_world.addRigidBody(body);
    return body;
  }

  void AddBody(const BodyPlan& plan, BrickStart start) {
    float rotation[3][3];
    PeerRotation(plan, rotation);
    btTransform pose(btMatrix3x3(rotation[0][0], rotation[0][1], rotation[0][2], rotation[1][0],
                                 rotation[1][1], rotation[1][2], rotation[2][0], rotation[2][1],
                                 rotation[2][2]),
                     btVector3(plan.position[0], plan.position[1], plan.position[2]));
    btRigidBody* body = AddRigidBody(CreateShape(plan), plan.mass,
                                     btVector3(plan.inertia, plan.inertia, plan.inertia), pose,
                                     plan.ball ? Surface::kBall : Surface::kStone);
    if (plan.ball) {
      body->setActivationState(DISABLE_DEACTIVATION);
      m_balls.push_back({body, plan.heading});
      body->setUserPointer(&m_balls.back());
    } else if (start == BrickStart::kAsleep) {
      body->setActivationState(ISLAND_SLEEPING);
    }
    m_bodies.push_back(body);
  }

  // Mirrors each ball's heading in the normal of what it touches, as the game's ball does.
  void ReflectBalls() {
    for (int i = 0; i < m_dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = m_dispatcher.getManifoldByIndexInternal(i);
      if (manifold->getNumContacts() == 0) continue;
      const btManifoldPoint& point = manifold->getContactPoint(0);
      for (const btCollisionObject* object : {manifold->getBody0(), manifold->getBody1()}) {
        auto* ball = static_cast<Ball*>(object->getUserPointer());
        if (!ball) continue;
        const btVector3& normal = point.m_normalWorldOnB;
        const btVector3 toBall = object->getWorldTransform().getOrigin() -
                                 point.getPositionWorldOnB();
        ball->heading.Reflect(normal.x(), normal.z(), toBall.x(), toBall.z());
      }
    }
  }

  static void Steer(Ball& ball) {
    const btVector3 v = ball.body->getLinearVelocity();
    ball.body->setLinearVelocity(
        btVector3(ball.heading.x * ball.heading.speed, v.y(), ball.heading.z * ball.heading.speed));
  }

  btDefaultCollisionConfiguration m_configuration;
  btCollisionDispatcher m_dispatcher;
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  btDiscreteDynamicsWorld m_world;
  CubeMesh m_mesh;
  std::vector<int> m_meshIndices;
  btTriangleIndexVertexArray m_meshArrays;
  std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
  std::vector<std::unique_ptr<btRigidBody>> m_rigidBodies;  // the planes' too
  std::vector<btRigidBody*> m_bodies;
  std::vector<Ball> m_balls;  // reserved up front: the bodies point into it
};

}  // namespace physics_bench
