// ODE's side of the benchmark: a hash space, the quick-step solver with our iteration count,
// auto-disable with our rest thresholds, up to four contacts per pair, the scalar inertia of
// the brick rule on every axis, cube meshes as ODE triangle meshes, and bricks disabled from
// the start when the scene starts them asleep.
#pragma once

#include <ode/ode.h>

#include <memory>
#include <string>
#include <vector>

#include "physics_peers.h"
#include "physics_scenes.h"

namespace physics_bench {

// Builds a scene as ODE bodies and geoms, advances it one fixed step at a time and counts the
// bodies still enabled. In a step, the collision pass turns touching pairs into contact joints and
// mirrors the headings of the balls among them; the solver then consumes the joints, the group is
// emptied, and the headings are written back as velocities. Geoms carry a pointer to their surface
// and the balls' bodies one to their Ball, which is how the static callback finds both.
class OdeScene {
 public:
  static constexpr const char* kEngine = "ode";
  static constexpr int kContactsPerPair = 4;

  explicit OdeScene(const SceneSpec& scene)
      : m_world(dWorldCreate()), m_space(dHashSpaceCreate(nullptr)),
        m_contacts(dJointGroupCreate(0)), m_mesh(kMeshEdge) {
    // The quick-step solver shuffles its rows with ODE's own generator: seeded for every
    // scene, each run of a phase repeats the same simulation.
    dRandSetSeed(1);
    dWorldSetGravity(m_world, 0, kGravityY, 0);
    dWorldSetQuickStepNumIterations(m_world, kSolverIterations);
    dWorldSetContactSurfaceLayer(m_world, kPenetrationSlop);
    // Set before any body exists, because a new body copies the world's auto-disable settings.
    dWorldSetAutoDisableFlag(m_world, 1);
    dWorldSetAutoDisableLinearThreshold(m_world, kPeerLinearRest);
    dWorldSetAutoDisableAngularThreshold(m_world, kPeerAngularRest);
    dWorldSetAutoDisableTime(m_world, kPeerRestTime);
    // With no step count required, the time alone decides: 0.7 s at 0.008 s a step is about 88
    // steps at rest.
    dWorldSetAutoDisableSteps(m_world, 0);
    for (const PlaneSpec& plane : kFieldPlanes) {
      AddSurface(dCreatePlane(m_space, plane.nx, plane.ny, plane.nz, plane.d), plane.surface);
    }
    BuildMeshData();
    m_balls.reserve(scene.bodies.size());
    for (const BodyPlan& body : scene.bodies) AddBody(body, scene.start);
  }

  ~OdeScene() {
    dJointGroupDestroy(m_contacts);
    // Destroys the geoms in the space as well, so the mesh data they refer to must outlast this
    // call.
    dSpaceDestroy(m_space);
    dWorldDestroy(m_world);
    dGeomTriMeshDataDestroy(m_meshData);
  }
  OdeScene(const OdeScene&) = delete;
  OdeScene& operator=(const OdeScene&) = delete;

  void Step() {
    dSpaceCollide(m_space, this, &OdeScene::NearCallback);
    dWorldQuickStep(m_world, kStepSeconds);
    dJointGroupEmpty(m_contacts);
    for (Ball& ball : m_balls) Steer(ball);
  }

  int Bodies() const { return static_cast<int>(m_bodies.size()); }

  int AwakeBodies() const {
    int awake = 0;
    for (dBodyID body : m_bodies) awake += dBodyIsEnabled(body) ? 1 : 0;
    return awake;
  }

 private:
  struct Ball {
    dBodyID body;
    BallHeading heading;
  };

  // Kept for the life of the scene: ODE reads the library-wide state and the mesh arrays.
  struct Library {
    Library() { dInitODE2(0); }
    ~Library() { dCloseODE(); }
  };

  void BuildMeshData() {
    m_meshIndices.assign(m_mesh.indices.begin(), m_mesh.indices.end());
    m_meshData = dGeomTriMeshDataCreate();
    // Takes the number of indices, not of triangles: 36 for the cube's 12 triangles.
    dGeomTriMeshDataBuildSingle(m_meshData, m_mesh.vertices.data(), 3 * sizeof(float),
                                static_cast<int>(m_mesh.VertexCount()), m_meshIndices.data(),
                                static_cast<int>(m_meshIndices.size()), 3 * sizeof(dTriIndex));
  }

  void AddSurface(dGeomID geom, Surface surface) {
    // Each surface has its own allocation, so the pointer a geom holds stays valid while the
    // vector grows.
    m_surfaces.push_back(std::make_unique<PeerSurface>(PeerSurfaceOf(surface)));
    dGeomSetData(geom, m_surfaces.back().get());
  }

  dGeomID CreateGeom(const BodyPlan& plan) {
    switch (plan.shape) {
      case Shape::kSphere: return dCreateSphere(m_space, 0.5f * plan.size);
      case Shape::kBox: return dCreateBox(m_space, plan.size, plan.size, plan.size);
      // The shared mesh has edge kMeshEdge whatever plan.size says, so a mesh body must be planned
      // at that size.
      case Shape::kMesh: return dCreateTriMesh(m_space, m_meshData, nullptr, nullptr, nullptr);
    }
    return nullptr;
  }

  void AddBody(const BodyPlan& plan, BrickStart start) {
    dBodyID body = dBodyCreate(m_world);
    dBodySetPosition(body, plan.position[0], plan.position[1], plan.position[2]);
    float rotation[3][3];
    PeerRotation(plan, rotation);
    // dMatrix3 holds three rows of four, the fourth element being padding.
    dMatrix3 r = {rotation[0][0], rotation[0][1], rotation[0][2], 0,
                  rotation[1][0], rotation[1][1], rotation[1][2], 0,
                  rotation[2][0], rotation[2][1], rotation[2][2], 0};
    dBodySetRotation(body, r);
    dMass mass;
    dMassSetParameters(&mass, plan.mass, 0, 0, 0, plan.inertia, plan.inertia, plan.inertia, 0, 0,
                       0);
    dBodySetMass(body, &mass);
    dGeomID geom = CreateGeom(plan);
    dGeomSetBody(geom, body);
    AddSurface(geom, plan.ball ? Surface::kBall : Surface::kStone);
    if (plan.ball) {
      // A ball must stay enabled, since the velocity Steer writes does not wake a disabled body.
      dBodySetAutoDisableFlag(body, 0);
      m_balls.push_back({body, plan.heading});
      dBodySetData(body, &m_balls.back());
    } else if (start == BrickStart::kAsleep) {
      // A contact joint with an enabled body wakes the brick again during a step.
      dBodyDisable(body);
    }
    m_bodies.push_back(body);
  }

  static void NearCallback(void* data, dGeomID a, dGeomID b) {
    auto& self = *static_cast<OdeScene*>(data);
    dBodyID bodyA = dGeomGetBody(a), bodyB = dGeomGetBody(b);
    const bool activeA = bodyA && dBodyIsEnabled(bodyA);
    const bool activeB = bodyB && dBodyIsEnabled(bodyB);
    // Planes have no body and count as inactive, so a sleeping brick on the ground makes no
    // contacts. Past this point at least one body is non-null.
    if (!activeA && !activeB) return;
    dContact contacts[kContactsPerPair];
    // The stride is a whole dContact because each result is written into the geom member of its
    // array element.
    const int count = dCollide(a, b, kContactsPerPair, &contacts[0].geom, sizeof(dContact));
    if (count == 0) return;
    const auto& surfaceA = *static_cast<const PeerSurface*>(dGeomGetData(a));
    const auto& surfaceB = *static_cast<const PeerSurface*>(dGeomGetData(b));
    for (int i = 0; i < count; ++i) {
      dContact& contact = contacts[i];
      // dContactApprox1 scales mu by the normal force; without it mu would be a force limit. Stone
      // on ground gets 0.7 * 0.7 = 0.49, and a pair with a ball or wall gets 0.
      contact.surface.mode = dContactBounce | dContactApprox1;
      contact.surface.mu = surfaceA.friction * surfaceB.friction;
      contact.surface.bounce = surfaceA.restitution * surfaceB.restitution;
      contact.surface.bounce_vel = 0.1;
      dJointAttach(dJointCreateContact(self.m_world, self.m_contacts, &contact), bodyA, bodyB);
    }
    ReflectBall(bodyA, contacts[0].geom);
    ReflectBall(bodyB, contacts[0].geom);
  }

  // Only balls have body data, so bricks and planes drop out here. A ball heading (1, 0) into the
  // wall at x = 160 leaves with (-1, 0); a ground contact has no horizontal normal and changes
  // nothing.
  static void ReflectBall(dBodyID body, const dContactGeom& contact) {
    if (!body || !dBodyGetData(body)) return;
    auto& ball = *static_cast<Ball*>(dBodyGetData(body));
    const dReal* p = dBodyGetPosition(body);
    ball.heading.Reflect(contact.normal[0], contact.normal[2], p[0] - contact.pos[0],
                         p[2] - contact.pos[2]);
  }

  // Keeps the vertical velocity from the solver, so gravity and ground contacts still act on the
  // ball.
  static void Steer(Ball& ball) {
    const dReal* v = dBodyGetLinearVel(ball.body);
    dBodySetLinearVel(ball.body, ball.heading.x * ball.heading.speed, v[1],
                      ball.heading.z * ball.heading.speed);
  }

  // Must stay the first member: ODE is then initialised before the world is created and closed
  // after everything else is gone.
  Library m_library;
  dWorldID m_world;
  dSpaceID m_space;
  dJointGroupID m_contacts;
  CubeMesh m_mesh;
  std::vector<dTriIndex> m_meshIndices;
  dTriMeshDataID m_meshData = nullptr;
  std::vector<dBodyID> m_bodies;
  std::vector<Ball> m_balls;  // reserved up front: the bodies point into it
  std::vector<std::unique_ptr<PeerSurface>> m_surfaces;
};

}  // namespace physics_bench
