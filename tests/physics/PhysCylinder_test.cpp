/*
 * Checks the contact routines of the cylinder against a plane, a sphere, another cylinder and a
 * box, along with its construction, its bounds and the helper that finds where two caps meet. Each
 * contact case builds its own scene, takes the next free contact record, lets the routine write
 * from there and compares the returned count, points, depths, normal and bodies. The expected
 * normal points from the first body passed to ExpectRecords towards the second, which is the
 * reverse of the order in which the routine takes them.
 */
#include "physics/PhysCylinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/ContactChecks.h"
#include "physics/PhysBox.h"
#include "physics/PhysCylinderTests.h"
#include "physics/ShapeTestWorld.h"

namespace physics_test {
namespace {

// The cylinder's axis tilted from upright by angle about world z.
CMatrix4 TiltedAboutZ(float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  // The second vector is the cylinder's own axis. A positive angle leans it towards -x: 30 degrees
  // gives (-0.5, 0.866, 0).
  return Axes(V(c, s, 0), V(-s, c, 0), V(0, 0, 1));
}

// The third vector is (0, 0, -1) because (0, 1, 0) x (1, 0, 0) points that way; with +z the frame
// would be a mirror image and not a rotation.
const CMatrix4 kAxisAlongX = Axes(V(0, 1, 0), V(1, 0, 0), V(0, 0, -1));

TEST(PhysCylinder, ConstructionAndBoundsFollowTheAxis) {
  ShapeTestWorld scene;
  CPhysCylinder* c = scene.Add(new CPhysCylinder(1, 4, nullptr), V(1, 2, 3), &kAxisAlongX);
  EXPECT_EQ(c->m_type, kShapeCylinder);
  // The constructor takes the full height, 4, and stores half of it. The bounding radius reaches
  // from the centre to the rim: sqrt(1 + 2 * 2).
  EXPECT_FLOAT_EQ(c->m_halfHeight, 2);
  EXPECT_FLOAT_EQ(c->m_boundingRadius, std::sqrt(5.0f));
  c->UpdateBounds();
  // Relative to the grid minimum (-50, -50, -50): the axis reaches 2 along x, the radius 1.
  const float expected[6] = {49, 53, 51, 53, 52, 54};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(c->m_bounds[i], expected[i], kTol) << i;
}

TEST(ContactCylinderPlane, UprightLyingAndTilted) {
  const CMatrix4 upright = CMatrix4::Identity();
  const CMatrix4 tilt30 = TiltedAboutZ(30), tilt70 = TiltedAboutZ(70);
  // 30 and 70 degrees in radians, matching the two tilted frames.
  const float c30 = std::cos(0.5235988f), s30 = 0.5f;
  const float c70 = std::cos(1.2217305f), s70 = std::sin(1.2217305f);
  // Tilted by 30 degrees: the lowest rim point, then the two quarter-turn rim points.
  auto low30 = [&](float py) { return V(-c30 + s30, py - s30 - c30, 0); };
  // At 70 degrees the second record is the middle of the lowest side line, s70 = 0.94 below the
  // centre: still above the plane at height 1.0, but 0.04 deep at 0.9. Where the maximum is
  // smaller than the number of points, the earlier ones in the list are kept.
  const struct {
    const char* name;
    const CMatrix4* frame;
    float height;
    std::uint16_t maximum;
    std::vector<Expected> records;
  } cases[] = {
      {"upright, maximum 2", &upright, 0.9f, 2, {{V(1, -0.1f, 0), 0.1f}, {V(-1, -0.1f, 0), 0.1f}}},
      {"upright, maximum 4", &upright, 0.9f, 4,
       {{V(1, -0.1f, 0), 0.1f}, {V(-1, -0.1f, 0), 0.1f}, {V(0, -0.1f, 1), 0.1f},
        {V(0, -0.1f, -1), 0.1f}}},
      {"upright, maximum 1", &upright, 0.9f, 1, {{V(1, -0.1f, 0), 0.1f}}},
      {"upright, clear", &upright, 1.01f, 4, {}},
      {"lying", &kAxisAlongX, 0.9f, 2, {{V(1, -0.1f, 0), 0.1f}, {V(-1, -0.1f, 0), 0.1f}}},
      {"lying, maximum 1", &kAxisAlongX, 0.9f, 1, {{V(1, -0.1f, 0), 0.1f}}},
      {"tilted 30, lowest rim point only", &tilt30, 1.3f, 4,
       {{low30(1.3f), s30 + c30 - 1.3f}}},
      {"tilted 30, quarter points too", &tilt30, 0.8f, 3,
       {{low30(0.8f), s30 + c30 - 0.8f},
        {V(s30, 0.8f - c30, -1), c30 - 0.8f},
        {V(s30, 0.8f - c30, 1), c30 - 0.8f}}},
      {"tilted 30, maximum 2", &tilt30, 0.8f, 2,
       {{low30(0.8f), s30 + c30 - 0.8f}, {V(s30, 0.8f - c30, -1), c30 - 0.8f}}},
      {"tilted 70, side midpoint too shallow", &tilt70, 1.0f, 4,
       {{V(-c70 + s70, 1.0f - s70 - c70, 0), s70 + c70 - 1.0f}}},
      {"tilted 70, side midpoint", &tilt70, 0.9f, 4,
       {{V(-c70 + s70, 0.9f - s70 - c70, 0), s70 + c70 - 0.9f},
        {V(-c70, 0.9f - s70, 0), s70 - 0.9f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is built with the case's maximum, which limits how many records the routine may
    // write.
    ShapeTestWorld scene(c.maximum);
    CPhysPlane* plane = scene.AddPlane(0, 1, 0, 0);
    CPhysCylinder* cyl = scene.Add(new CPhysCylinder(1, 2, nullptr), V(0, c.height, 0), c.frame);
    PhysContact* out = scene.NextContact();
    ExpectRecords(out, ContactCylinderPlane(scene.World(), cyl, plane, out), c.records,
                  V(0, 1, 0), plane, cyl);
  }
}

TEST(ContactSphereCylinder, AxisAcrossAndRimCandidates) {
  // Off the rim the sphere's centre (1.5, 1.5) is sqrt(0.5) from the rim point (1, 1), so a radius
  // of 1 reaches 0.29 past it.
  const float rim = 1.0f - std::sqrt(0.5f);
  // The contact point is the sphere's own deepest point, its centre moved one radius along the
  // normal. Inside the tall cylinder the depth along the axis is 2 + 0.5 - 0.5 = 2. Across the
  // axis it would be only 1 + 0.5 = 1.5 and would win as the shallower one if it were not ruled
  // out for lack of a direction.
  const struct {
    const char* name;
    float cylinderHeight;
    float sphereRadius;
    CVector4 sphere;
    std::vector<Expected> records;
    CVector4 normal;
  } cases[] = {
      {"above the cap, apart", 2, 1, V(0, 2.1f, 0), {}, V(0, 0, 0)},
      {"above the cap", 2, 1, V(0, 1.9f, 0), {{V(0, 0.9f, 0), 0.1f}}, V(0, -1, 0)},
      {"beside the side", 2, 1, V(1.9f, 0, 0), {{V(0.9f, 0, 0), 0.1f}}, V(-1, 0, 0)},
      {"off the rim", 2, 1, V(1.5f, 1.5f, 0),
       {{V(1.5f - std::sqrt(0.5f), 1.5f - std::sqrt(0.5f), 0), rim}},
       V(-std::sqrt(0.5f), -std::sqrt(0.5f), 0)},
      // The centre on the axis gives no direction across it; that candidate must not win.
      {"inside a tall cylinder, on the axis", 4, 0.5f, V(0, 0.5f, 0), {{V(0, 0, 0), 2}},
       V(0, -1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeTestWorld scene;
    CPhysCylinder* cyl = scene.Add(new CPhysCylinder(1, c.cylinderHeight, nullptr), V(0, 0, 0));
    CPhysSphere* sphere = scene.AddSphere(c.sphereRadius, c.sphere);
    PhysContact* out = scene.NextContact();
    ExpectRecords(out, ContactSphereCylinder(scene.World(), cyl, sphere, out), c.records,
                  c.normal, sphere, cyl);
  }
}

TEST(ContactCylinderCylinder, StackedSideBySideAndCrossed) {
  const CMatrix4 upright = CMatrix4::Identity();
  // Each touching pair overlaps by 0.1, since the half heights or the radii add up to 2 and the
  // centres are 1.9 apart. Crossed sides meet halfway between the two surfaces, at z = 0.95
  // between 0.9 and 1. The stacked pair must give two records although the scene's maximum is 1.
  const struct {
    const char* name;
    const CMatrix4* frameA;
    const CMatrix4* frameB;
    CVector4 b;
    std::vector<Expected> records;
    CVector4 normal;
  } cases[] = {
      {"stacked on parallel axes", &upright, &upright, V(0, 1.9f, 0),
       {{V(1, 1, 0), 0.1f}, {V(-1, 1, 0), 0.1f}}, V(0, -1, 0)},
      {"lying side by side", &kAxisAlongX, &kAxisAlongX, V(0, 0, 1.9f), {{V(1, 0, 0.9f), 0.1f}},
       V(0, 0, -1)},
      {"crossed side against side", &upright, &kAxisAlongX, V(0, 0, 1.9f),
       {{V(0, 0, 0.95f), 0.1f}}, V(0, 0, -1)},
      {"apart", &upright, &upright, V(0, 2.1f, 0), {}, V(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeTestWorld scene(1);  // the tests do not consult the world's maximum
    CPhysCylinder* a = scene.Add(new CPhysCylinder(1, 2, nullptr), V(0, 0, 0), c.frameA);
    CPhysCylinder* b = scene.Add(new CPhysCylinder(1, 2, nullptr), c.b, c.frameB);
    PhysContact* out = scene.NextContact();
    ExpectRecords(out, ContactCylinderCylinder(scene.World(), a, b, out), c.records, c.normal,
                  b, a);
  }
}

TEST(SegmentOverlapPoint, MeetsTheFacingRimsOrRefusesParallelCaps) {
  // A value no result here can have, so the refused case can show that the output was left
  // untouched.
  CVector4 k = V(7, 7, 7);
  // Caps of two unit cylinders: one facing up at y = 1, one tilted a quarter turn about z.
  ASSERT_EQ(SegmentOverlapPoint(V(0, 1, 0), V(0, 1, 0), 1, V(1, 0, 0), V(1, 1, 0), 1, k), 1);
  EXPECT_NEAR(k.x, 1, kTol);
  EXPECT_NEAR(k.y, 1, kTol);
  // A's rim touches the common line at z = 0, B's rim crosses it at z = +-1.
  EXPECT_NEAR(std::fabs(k.z), 0.5f, kTol);
  k = V(7, 7, 7);
  // Caps with parallel normals have planes without a single common line, so the call returns 0 and
  // writes nothing.
  EXPECT_EQ(SegmentOverlapPoint(V(0, 1, 0), V(0, 1, 0), 1, V(0, 1, 0), V(0, 2, 0), 1, k), 0);
  EXPECT_EQ(k, V(7, 7, 7));
}

TEST(ContactBoxCylinder, StandingOnAFaceAndAnEdgeAgainstTheSide) {
  const float r2 = std::sqrt(0.5f);
  const CMatrix4 edgeAlongZ = Axes(V(r2, r2, 0), V(-r2, r2, 0), V(0, 0, 1));
  {
    SCOPED_TRACE("cylinder standing on the top face: the box corner most against N");
    ShapeTestWorld scene;
    // The cylinder's lower cap is at 1.4 - 1 = 0.4 and the box's top face at 0.5, hence the depth
    // of 0.1. The expected point is the box corner (2, 0.5, 2), well outside the cylinder's
    // footprint.
    CPhysCylinder* cyl = scene.Add(new CPhysCylinder(0.5f, 2, nullptr), V(0.3f, 1.4f, -0.2f));
    CPhysBox* box = scene.Add(new CPhysBox(4, 1, 4, nullptr), V(0, 0, 0));
    PhysContact* out = scene.NextContact();
    ExpectRecords(out, ContactBoxCylinder(scene.World(), cyl, box, out), {{V(2, 0.5f, 2), 0.1f}},
                  V(0, 1, 0), box, cyl);
  }
  {
    SCOPED_TRACE("a box edge pressed against the side");
    ShapeTestWorld scene;
    CPhysCylinder* cyl = scene.Add(new CPhysCylinder(1, 2, nullptr), V(0, 0, 0));
    // Turned by 45 degrees, the unit box reaches r2 from its centre to the edge, so the edge
    // stands at x = 0.9, 0.1 inside the side at x = 1. The contact point is halfway between them,
    // at 0.95.
    CPhysBox* box =
        scene.Add(new CPhysBox(1, 1, 1, nullptr), V(1 + r2 * 1.0f - 0.1f, 0, 0), &edgeAlongZ);
    PhysContact* out = scene.NextContact();
    ExpectRecords(out, ContactBoxCylinder(scene.World(), cyl, box, out),
                  {{V(0.95f, 0, 0), 0.1f}}, V(-1, 0, 0), box, cyl);
  }
  {
    SCOPED_TRACE("apart");
    ShapeTestWorld scene;
    CPhysCylinder* cyl = scene.Add(new CPhysCylinder(1, 2, nullptr), V(0, 0, 0));
    // The box's near face is at 1.6 - 0.5 = 1.1, leaving a gap of 0.1 to the side.
    CPhysBox* box = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(1.6f, 0, 0));
    EXPECT_EQ(ContactBoxCylinder(scene.World(), cyl, box, scene.NextContact()), 0);
  }
}

}  // namespace
}  // namespace physics_test
