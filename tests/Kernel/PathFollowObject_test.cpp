// Game objects on their paths: the path speed eases towards the next node's share of the
// object's own speed, the anchor less the template's pivot places the path, and block flag
// 0x2 turns the object along its motion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Path.h"
#include "formats/PathWriter.h"

namespace {

// Puts one object on a smoothed path, with its template's pivot at (1, 2). The object holds a raw
// pointer to the objectTemplate member beside it, so a Follower must stay where it was built. The
// object is declared last and thus destroyed before the template it points to.
struct Follower {
  explicit Follower(const std::vector<formats::PathPoint>& points, std::uint32_t plane = kPathPlaneXY) {
    path.m_nodes = formats::SmoothPathNodes(points);
    path.m_plane = plane;
    objectTemplate.m_header.pivot[0] = 1;
    objectTemplate.m_header.pivot[1] = 2;
    object->m_pTemplate = &objectTemplate;
  }
  bool Step(float dt) { return CZR_Path::Follow(&path, object.get(), dt); }

  CZR_Path path;
  CZR_ObjectTemplate objectTemplate;
  std::unique_ptr<CZR_GameObject> object = std::make_unique<CZR_GameObject>(nullptr, nullptr, nullptr);
};

// The first chord (30, 40) is 50 long, so a travel of 20 gives (12, 16). The three nodes lie on
// one line, which keeps the segments straight. Node zero's own (50, 50) does not enter the result:
// the position is anchor, less pivot, plus the offset from the first node.
TEST(PathFollowObject, MovesDtTimesItsSpeedFromTheAnchorLessThePivot) {
  for (std::uint32_t plane : {kPathPlaneXY, kPathPlaneXZ, kPathPlaneYZ}) {
    Follower f({{50, 50}, {80, 90}, {110, 130}}, plane);
    f.object->Block()->pathSpeed = 2;
    f.object->m_pathAnchor[0] = 100;
    f.object->m_pathAnchor[1] = 200;
    ASSERT_TRUE(f.Step(10));  // 0.005 x 200 sub-steps: 20 along the first chord
    const float* p = f.object->Block()->position;
    const float x = 100 - 1 + 12, y = 200 - 2 + 16;
    if (plane == kPathPlaneXY) {
      EXPECT_NEAR(p[0], x, 1e-3f);
      EXPECT_NEAR(p[1], y, 1e-3f);
    } else if (plane == kPathPlaneXZ) {
      EXPECT_NEAR(p[0], x, 1e-3f);
      EXPECT_NEAR(p[2], y, 1e-3f);
    } else {
      EXPECT_NEAR(p[1], x, 1e-3f);
      EXPECT_NEAR(p[2], y, 1e-3f);
      EXPECT_EQ(p[0], 0.0f);
    }
    EXPECT_NEAR(f.object->m_pathState.chordDistance, 20.0f, 1e-3f);
    EXPECT_NEAR(f.object->m_pathState.arcTravelled, 20.0f, 1e-3f);
    EXPECT_EQ(f.object->Block()->angles[0] + f.object->Block()->angles[1] + f.object->Block()->angles[2], 0.0f)
        << "no turn without flag 0x2";
  }
}

TEST(PathFollowObject, SpeedEasesTowardsTheNextNodesShareOfItsOwnSpeed) {
  Follower half({{0, 0, 100}, {100, 0, 50}});
  half.object->Block()->pathSpeed = 4;
  ASSERT_TRUE(half.Step(10));
  const float c = half.path.m_nodes[0].segmentLength;
  // An object has no separate base speed, so the target is 50 % of its current 4, which is 2. With
  // c near 100 the step is 10 x (4 - 16) / 200 = -0.6, leaving about 3.4.
  EXPECT_FLOAT_EQ(half.object->Block()->pathSpeed, 4 + 10 * (2.0f * 2.0f - 4.0f * 4.0f) / (2 * c));

  Follower keep({{0, 0, 100}, {100, 0, 100}});
  keep.object->Block()->pathSpeed = 3;
  ASSERT_TRUE(keep.Step(10));
  EXPECT_EQ(keep.object->Block()->pathSpeed, 3.0f) << "100 % keeps whatever speed it has";
}

TEST(PathFollowObject, FlagTwoTurnsTheWorldMatrixAndOneBlockAngle) {
  const float heading = std::atan2(1.0f, 1.0f);
  struct Case {
    std::uint32_t plane;
    int angle;  // the block angle written: roll, yaw or pitch
  };
  for (const Case& c : {Case{kPathPlaneXY, 2}, Case{kPathPlaneXZ, 1}, Case{kPathPlaneYZ, 0}}) {
    for (bool reversed : {false, true}) {
      Follower f({{0, 0}, {100, 100}}, c.plane);
      f.object->Block()->pathSpeed = 1;
      f.object->Block()->flags = kObjectPathTurns | (reversed ? kObjectPathReversed : 0);
      // With the pivot left at (1, 2) the first call would carry the object from (0, 0) to about
      // (6.07, 5.07), and that displacement is not at 45 degrees.
      f.objectTemplate.m_header.pivot[0] = f.objectTemplate.m_header.pivot[1] = 0;  // starts where it stands
      ASSERT_TRUE(f.Step(10));
      // A reversed object adds 3.14 and not pi: the two differ by about 0.0016, far more than the
      // tolerance. The matrix checks below are the same for both values of reversed, so the flag
      // changes the block angle but not the world matrix.
      EXPECT_NEAR(f.object->Block()->angles[c.angle], heading + (reversed ? 3.14f : 0.0f), 1e-5f);
      const CMatrix4& m = f.object->m_world;
      const float r = std::sqrt(0.5f);
      if (c.plane == kPathPlaneXY) {
        EXPECT_NEAR(m.Row(0).x, r, 1e-5f);
        EXPECT_NEAR(m.Row(0).y, r, 1e-5f);
        EXPECT_NEAR(m.Row(1).x, -r, 1e-5f) << "z cross the motion";
        EXPECT_EQ(m.Row(2).z, 1.0f);
      } else if (c.plane == kPathPlaneXZ) {
        EXPECT_NEAR(m.Row(0).z, r, 1e-5f);
        EXPECT_EQ(m.Row(1).y, 1.0f);
        EXPECT_NEAR(m.Row(2).x, -r, 1e-5f) << "-y cross the motion";
        EXPECT_NEAR(m.Row(2).z, r, 1e-5f);
      } else {
        EXPECT_EQ(m.Row(0).x, 1.0f);
        EXPECT_NEAR(m.Row(2).y, r, 1e-5f);
        EXPECT_NEAR(m.Row(1).y, r, 1e-5f) << "the motion cross x";
        EXPECT_NEAR(m.Row(1).z, -r, 1e-5f);
      }
      EXPECT_EQ(m.Row(3).w, 1.0f);
    }
  }
}

TEST(PathFollowObject, APathOfOneNodeReturnsFalse) {
  Follower f({{3, 4}});
  // A speed other than zero makes sure that the object stands still for want of a segment, not for
  // want of speed.
  f.object->Block()->pathSpeed = 1;
  EXPECT_FALSE(f.Step(10));
  EXPECT_EQ(f.object->Block()->position[0], 0.0f);
}

}  // namespace
