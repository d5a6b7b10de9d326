// The benchmark's scenes, described once and built by each engine's adapter: the game's field
// of six planes, the bodies with their shapes, poses, masses and roles, and the steering of the
// game's balls, which every engine applies the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/crt/crt.h"

namespace physics_bench {

// One of the two sub-steps of a 60 Hz frame, in seconds, and the game's gravity along y.
inline constexpr float kStepSeconds = 16.0f * 0.0005f;
inline constexpr float kGravityY = -40.0f;
// Solver passes per step in every engine: the most our engine's quality control allows.
inline constexpr int kSolverIterations = 10;
// Depth every solver leaves uncorrected.
inline constexpr float kPenetrationSlop = 0.2f;

// What a surface is made of; each adapter maps it to its own material.
enum class Surface { kStone, kGround, kWall, kBall };

// The plane n.p = d; its normal points into the field. Every plane's normal lies along an axis.
struct PlaneSpec {
  float nx, ny, nz, d;
  Surface surface;
};

// The extent of the field along x, y and z, from the origin.
inline constexpr float kFieldSize[3] = {160.0f, 160.0f, 180.0f};

// The ground and five walls around a field 160 wide and 180 deep, under a ceiling at 160.
inline const PlaneSpec kFieldPlanes[] = {
    {0, 1, 0, 0, Surface::kGround},     {1, 0, 0, 0, Surface::kWall},
    {0, 0, 1, 0, Surface::kWall},       {0, 0, -1, -180, Surface::kWall},
    {-1, 0, 0, -160, Surface::kWall},   {0, -1, 0, -160, Surface::kWall},
};

enum class Shape { kSphere, kBox, kMesh };

// A ball's horizontal heading: the game overwrites the ball's horizontal velocity with it at
// every step and mirrors it in the normal of what the ball strikes.
struct BallHeading {
  float x, z, speed;

  // n is a contact normal, either way round; the ball lies on the side of toBall.
  void Reflect(float nx, float nz, float toBallX, float toBallZ) {
    const float length = std::sqrt(nx * nx + nz * nz);
    if (length == 0.0f) return;
    nx /= length;
    nz /= length;
    if (nx * toBallX + nz * toBallZ < 0.0f) {
      nx = -nx;
      nz = -nz;
    }
    const float along = x * nx + z * nz;
    if (along >= 0.0f) return;
    x -= 2.0f * along * nx;
    z -= 2.0f * along * nz;
    const float norm = std::sqrt(x * x + z * z);
    x /= norm;
    z /= norm;
  }
};

struct BodyPlan {
  Shape shape;
  float size;          // the edge of a box or a mesh cube, the diameter of a sphere
  float position[3];
  float euler[3];      // roll about z, pitch about x, yaw about y, radians
  float mass;
  float inertia;       // the scalar moment every axis gets
  bool ball;           // a tracked ball of the game, steered by its heading
  BallHeading heading;
};

// The edge of the cube meshes, the one mesh every engine builds.
inline constexpr float kMeshEdge = 6.0f;

// A phase of a scene: the step of the scene at which its timing starts, and how many steps
// are timed. The settled phase starts after the drop phase has ended.
struct PhaseSpec {
  const char* name;
  int firstStep;
  int timedSteps;
};

// How the bricks start. Asleep: ours with the game's settling integrator, which puts a brick to
// sleep on its first contact (at the first step, for bricks placed on the ground), the peers
// with the bricks put to sleep when they are added. Awake: every body awake in every engine,
// until each engine's own sleep rule catches it.
enum class BrickStart { kAsleep, kAwake };

struct SceneSpec {
  std::string name;
  std::vector<BodyPlan> bodies;
  PhaseSpec drop;
  PhaseSpec settled;
  BrickStart start = BrickStart::kAwake;
};

// The game's brick rule for a cube of edge s: v = s^3 0.0005, mass 2 v, inertia 160 v; a
// round brick has a radius of half the edge plus 0.02 and inertia 50 v.
inline BodyPlan Brick(Shape shape, float size, float x, float y, float z) {
  const float v = size * size * size * 0.0005f;
  BodyPlan body{};
  body.shape = shape;
  body.size = shape == Shape::kSphere ? 2.0f * (0.5f * size + 0.02f) : size;
  body.position[0] = x;
  body.position[1] = y;
  body.position[2] = z;
  body.mass = 2.0f * v;
  body.inertia = (shape == Shape::kSphere ? 50.0f : 160.0f) * v;
  return body;
}

inline BodyPlan Ball(float x, float z, float angle) {
  BodyPlan body{};
  body.shape = Shape::kSphere;
  body.size = 6.0f;
  body.position[0] = x;
  body.position[1] = 3.0f;
  body.position[2] = z;
  body.mass = 0.01f;
  body.inertia = 0.01f;
  body.ball = true;
  body.heading = {std::cos(angle), std::sin(angle), 60.0f};
  return body;
}

// A uniform draw in [lo, hi] from the game's generator.
inline float Draw(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(crt::rand()) / static_cast<float>(crt::kRandMax);
}

inline void DrawOrientation(BodyPlan& body) {
  for (float& angle : body.euler) angle = Draw(-3.14159f, 3.14159f);
}

// S1: a level as the game builds it: 150 cube bricks resting on the ground in a 10 by 15
// block, and three balls crossing the field in front of them and into them; the bricks start
// asleep or awake in every engine alike.
inline SceneSpec LevelScene(BrickStart start) {
  crt::srand(1);
  SceneSpec scene{start == BrickStart::kAsleep ? "S1 asleep" : "S1 awake", {},
                  {"drop", 0, 250}, {"settled", 750, 250}, start};
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 10; ++column) {
      scene.bodies.push_back(Brick(Shape::kBox, 6.0f, 17.0f + 14.0f * static_cast<float>(column),
                                   3.0f, 50.0f + 8.0f * static_cast<float>(row)));
    }
  }
  for (int i = 0; i < 3; ++i) {
    scene.bodies.push_back(Ball(40.0f + 40.0f * static_cast<float>(i), 20.0f,
                                Draw(0.3f, 2.8f)));
  }
  return scene;
}

// S2: 500 spheres and cubes, alternating, released from a jittered 10 by 10 by 5 lattice in
// random orientations, falling into the field and coming to rest in one or two layers.
inline SceneSpec DropScene() {
  crt::srand(2);
  SceneSpec scene{"S2 drop", {}, {"drop", 0, 375}, {"settled", 1250, 250}};
  for (int layer = 0; layer < 5; ++layer) {
    for (int row = 0; row < 10; ++row) {
      for (int column = 0; column < 10; ++column) {
        const Shape shape = (layer + row + column) % 2 == 0 ? Shape::kSphere : Shape::kBox;
        BodyPlan body = Brick(shape, 5.0f,
                              17.0f + 14.0f * static_cast<float>(column) + Draw(-2.0f, 2.0f),
                              20.0f + 12.0f * static_cast<float>(layer) + Draw(-2.0f, 2.0f),
                              18.0f + 16.0f * static_cast<float>(row) + Draw(-2.0f, 2.0f));
        DrawOrientation(body);
        scene.bodies.push_back(body);
      }
    }
  }
  return scene;
}

// S3: 100 cube meshes in 50 pairs, each pair dropped one above the other so that meshes land
// on the ground and on each other.
inline SceneSpec MeshScene() {
  crt::srand(3);
  SceneSpec scene{"S3 meshes", {}, {"drop", 0, 375}, {"settled", 1250, 250}};
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 10; ++column) {
      const float x = 17.0f + 14.0f * static_cast<float>(column);
      const float z = 30.0f + 30.0f * static_cast<float>(row);
      for (int level = 0; level < 2; ++level) {
        BodyPlan body = Brick(Shape::kMesh, kMeshEdge, x + Draw(-1.5f, 1.5f),
                              8.0f + 14.0f * static_cast<float>(level), z + Draw(-1.5f, 1.5f));
        DrawOrientation(body);
        scene.bodies.push_back(body);
      }
    }
  }
  return scene;
}

// A cube of edge `size` centred on the origin as a render mesh holds it: 12 triangles over
// 36 vertices, three of their own each, wound counter-clockwise seen from outside.
struct CubeMesh {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<std::uint16_t> indices;

  explicit CubeMesh(float size) {
    const float h = 0.5f * size;
    // Each face: its outward axis and sign; corners run counter-clockwise seen from outside.
    static constexpr int kFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    };
    static constexpr int kCornersOfTriangles[6] = {0, 1, 2, 0, 2, 3};
    for (const auto& face : kFaces) {
      for (int corner : kCornersOfTriangles) {
        for (int axis = 0; axis < 3; ++axis) {
          vertices.push_back(h * static_cast<float>(face[corner][axis]));
        }
        indices.push_back(static_cast<std::uint16_t>(indices.size()));
      }
    }
  }

  std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices.size() / 3); }
  std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(indices.size() / 3); }
};

}  // namespace physics_bench
