/*
 * Checks a box's construction and bounds, its contacts with a plane, a sphere and another box, and
 * the functions that clip a quad, thin out points and find the closest points of two lines, all on
 * shapes small enough to work by hand. The contact tests build a fresh ShapeTestWorld, add the
 * bodies, take the address from NextContact, run the contact function and compare the returned
 * count and the records from that address on. Normals point from pBody1 towards pBody2, which need
 * not be the order of the arguments.
 */
#include "physics/PhysBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "physics/ContactChecks.h"
#include "physics/PhysBoxTests.h"
#include "physics/ShapeTestWorld.h"

namespace physics_test {
namespace {

constexpr float kHalfRoot2 = 0.70710678f;

// A unit cube turned this way stands on an edge along z, its lowest and highest edges 0.7071 from
// the centre.
const CMatrix4 kTurned45AboutZ = Axes(V(kHalfRoot2, kHalfRoot2, 0), V(-kHalfRoot2, kHalfRoot2, 0),
                                      V(0, 0, 1));

TEST(PhysBox, ConstructionAndBoundsFollowTheAxes) {
  ShapeTestWorld scene;
  CPhysBox* box = scene.Add(new CPhysBox(1, 2, 4, nullptr), V(1, 2, 3), &kTurned45AboutZ);
  EXPECT_EQ(box->m_type, kShapeBox);
  // Both pointers must lead to members of this same box.
  EXPECT_EQ(box->m_pHalfExtents, &box->m_halfExtents);
  EXPECT_EQ(box->m_pSizes, &box->m_sizes);
  ExpectNear(box->m_halfExtents, V(0.5f, 1, 2), "half extents");
  EXPECT_NEAR(box->m_boundingRadius, std::sqrt(0.25f + 1 + 4), kTol);

  box->UpdateBounds();
  // Relative to the grid minimum (-50, -50, -50): reach 1.5 * 0.7071 on x and y, 2 on z.
  const float reach = 1.5f * kHalfRoot2;
  // Order is minimum then maximum for x, y and z. The centre (1, 2, 3) becomes (51, 52, 53) from
  // the grid minimum, so z runs from 53 - 2 to 53 + 2.
  const float expected[6] = {51 - reach, 51 + reach, 52 - reach, 52 + reach, 51, 55};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box->m_bounds[i], expected[i], kTol) << i;
}

// A unit cube centred at height 0.4 has its lower face at -0.1, hence depth 0.1 at its corners.
// Limits of 2 and 3 still end with the corner diagonally opposite the first, so the records span
// the face. Touching at height 0.5 counts with depth 0, while 0.51 leaves a gap and gives no
// record.
TEST(ContactBoxPlane, CornersFollowTheWorldMaximum) {
  const CVector4 c04 = V(0, 0.4f, 0), c05 = V(0, 0.5f, 0);
  const struct {
    const char* name;
    CVector4 centre;
    const CMatrix4* rotation;
    std::uint16_t maximum;
    std::vector<Expected> records;
  } cases[] = {
      {"flat, maximum 2", c04, nullptr, 2,
       {{c04 + V(0.5f, -0.5f, 0.5f), 0.1f}, {c04 + V(-0.5f, -0.5f, -0.5f), 0.1f}}},
      {"flat, maximum 1", c04, nullptr, 1, {{c04 + V(0.5f, -0.5f, 0.5f), 0.1f}}},
      {"just touching counts", c05, nullptr, 2,
       {{c05 + V(0.5f, -0.5f, 0.5f), 0}, {c05 + V(-0.5f, -0.5f, -0.5f), 0}}},
      {"flat, maximum 4", c04, nullptr, 4,
       {{c04 + V(0.5f, -0.5f, 0.5f), 0.1f},
        {c04 + V(-0.5f, -0.5f, 0.5f), 0.1f},
        {c04 + V(0.5f, -0.5f, -0.5f), 0.1f},
        {c04 + V(-0.5f, -0.5f, -0.5f), 0.1f}}},
      {"flat, maximum 3", c04, nullptr, 3,
       {{c04 + V(0.5f, -0.5f, 0.5f), 0.1f},
        {c04 + V(-0.5f, -0.5f, 0.5f), 0.1f},
        {c04 + V(-0.5f, -0.5f, -0.5f), 0.1f}}},
      // Edge 3 first, then edge 2; the second record is the running depth, not its own.
      {"turned 45 degrees", V(0, 0.3f, 0), &kTurned45AboutZ, 2,
       {{V(0, 0.3f - 2 * 0.5f * kHalfRoot2, 0.5f), 0.4071068f},
        {V(-2 * 0.5f * kHalfRoot2, 0.3f, -0.5f), 0.4071068f - 0.3535534f}}},
      {"clear of the plane", V(0, 0.51f, 0), nullptr, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeTestWorld scene(c.maximum);
    CPhysPlane* plane = scene.AddPlane(0, 1, 0, 0);
    CPhysBox* box = scene.Add(new CPhysBox(1, 1, 1, nullptr), c.centre, c.rotation);
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactBoxPlane(scene.World(), box, plane, out);
    // The plane is expected as body 1 although the box is passed first, so the normal is the
    // plane's own, towards the box.
    ExpectRecords(out, n, c.records, V(0, 1, 0), plane, box);
    EXPECT_EQ(scene.World().m_contactCount, static_cast<std::uint32_t>(n));
  }
}

// Outside the box, the point is the nearest one on its surface and the depth is the radius less
// the distance: 1 - 0.9 = 0.1. With the centre inside, the point is the sphere's centre and the
// depth is the distance to the nearest face plus the radius: 0.2 + 1 at x = 0.8.
TEST(ContactSphereBox, FaceEdgeAndInsideCases) {
  const struct {
    const char* name;
    CVector4 sphere;
    const CMatrix4* rotation;
    std::vector<Expected> records;
    // Not compared when no records are expected, so the first case's zero normal is a filler.
    CVector4 normal;
  } cases[] = {
      {"1.5 above the top face", V(0, 2.5f, 0), nullptr, {}, V(0, 0, 0)},
      {"0.9 above the top face", V(0, 1.9f, 0), nullptr, {{V(0, 1, 0), 0.1f}}, V(0, -1, 0)},
      {"over the top edge of a turned box", V(0, 2.3f, 0), &kTurned45AboutZ,
       {{V(0, 2 * kHalfRoot2, 0), 1 - (2.3f - 2 * kHalfRoot2)}}, V(0, -1, 0)},
      {"inside, 0.8 along +e1", V(0.8f, 0, 0), nullptr, {{V(0.8f, 0, 0), 0.2f + 1}},
       V(-1, 0, 0)},
      {"at the centre, axis 1 wins the tie", V(0, 0, 0), nullptr, {{V(0, 0, 0), 1 + 1}},
       V(-1, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeTestWorld scene;
    CPhysBox* box = scene.Add(new CPhysBox(2, 2, 2, nullptr), V(0, 0, 0), c.rotation);
    CPhysSphere* sphere = scene.AddSphere(1, c.sphere);
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactSphereBox(scene.World(), box, sphere, out);
    ExpectRecords(out, n, c.records, c.normal, sphere, box);
  }
}

TEST(ContactBoxBox, FaceContactOnTheIncidentFaceDeepestFirst) {
  for (std::uint16_t maximum : {1, 2, 4, 8}) {
    SCOPED_TRACE(::testing::Message() << "maximum " << maximum);
    ShapeTestWorld scene(maximum);
    CPhysBox* a = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0.9f, 0, 0));
    CPhysBox* b = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0, 0));
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactBoxBox(scene.World(), a, b, out);
    // The touching faces share four corners, so a limit of 8 still gives four records.
    ASSERT_EQ(n, std::min<int>(maximum, 4));
    // The checks on absolute values would pass for one corner repeated; the signed pairs tell the
    // corners apart.
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < n; ++i) {
      // Code 1: box b's +x face is the reference, a's -x face (x = 0.4) the incident one.
      EXPECT_NEAR(out[i].point.x, 0.4f, kTol);
      EXPECT_NEAR(std::fabs(out[i].point.y), 0.5f, kTol);
      EXPECT_NEAR(std::fabs(out[i].point.z), 0.5f, kTol);
      EXPECT_NEAR(out[i].depth, 0.1f, kTol);
      ExpectNear(out[i].normal, V(-1, 0, 0), "normal from a towards b");
      EXPECT_EQ(out[i].pBody1, a);
      EXPECT_EQ(out[i].pBody2, b);
      corners.insert({out[i].point.y, out[i].point.z});
    }
    EXPECT_EQ(corners.size(), static_cast<std::size_t>(n)) << "a corner written twice";
  }
}

TEST(ContactBoxBox, CrossedEdgesGiveOneRecordAtTheMidpoint) {
  const CMatrix4 edgeUpAlongX = RotationAbout(1, 0, 0, 0.78539816f);
  const float top = kHalfRoot2;  // half diagonal of a unit face
  ShapeTestWorld scene(4);
  // The lowest edge of a, along z, lies at top - 0.1, and the highest edge of b, along x, at top.
  // They overlap by 0.1, with the midpoint at top - 0.05.
  CPhysBox* a = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 2 * top - 0.1f, 0),
                          &kTurned45AboutZ);
  CPhysBox* b = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0, 0), &edgeUpAlongX);
  PhysContact* out = scene.NextContact();
  ExpectRecords(out, ContactBoxBox(scene.World(), a, b, out),
                {{V(0, top - 0.05f, 0), 0.1f}}, V(0, -1, 0), a, b);
}

TEST(ContactBoxBox, SeparatedBoxesGiveNothing) {
  ShapeTestWorld scene(4);
  // The boxes overlap along x, y and z, as a reaches down to 1 - 0.7071 = 0.2929 on x and y. Only
  // the diagonal axis of a parts them: its face lies at 1.4142 - 0.5 = 0.9142, beyond b's corner
  // at 0.7071.
  CPhysBox* a = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(1, 1, 0), &kTurned45AboutZ);
  CPhysBox* b = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0, 0));
  EXPECT_EQ(ContactBoxBox(scene.World(), a, b, scene.NextContact()), 0);
  EXPECT_EQ(scene.World().m_contactCount, 0u);
}

TEST(ClipQuadToRect, InsideOutsideAndEightPoints) {
  const float h[2] = {1, 1};
  // Room for eight x, y pairs, the most that four sides can leave of a quad.
  float out[16];
  const float inside[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  ASSERT_EQ(ClipQuadToRect(h, inside, out), 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], inside[i]);

  const float outside[8] = {2, 2, 3, 2, 3, 3, 2, 3};
  EXPECT_EQ(ClipQuadToRect(h, outside, out), 0);

  // Each tip sticks out by 0.3 and is cut into two points, such as (1, 0.3) and (1, -0.3).
  const float diamond[8] = {0, -1.3f, 1.3f, 0, 0, 1.3f, -1.3f, 0};
  ASSERT_EQ(ClipQuadToRect(h, diamond, out), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(std::fabs(out[2 * i]), 1.0f + kTol);
    EXPECT_LE(std::fabs(out[2 * i + 1]), 1.0f + kTol);
    // Holds only for points still on the diamond's outline, so a rectangle corner such as (1, 1)
    // would fail.
    EXPECT_NEAR(std::fabs(out[2 * i]) + std::fabs(out[2 * i + 1]), 1.3f, kTol);
  }
}

TEST(CullContactPoints, SpreadsFromTheDeepestPoint) {
  // A square's corners counter-clockwise; with m = 2 the corner opposite the first is taken.
  const float square[16] = {1, 1, -1, 1, -1, -1, 1, -1};
  int out[8] = {};
  CullContactPoints(4, square, 2, 1, out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 3);
  CullContactPoints(4, square, 4, 0, out);
  EXPECT_EQ(std::set<int>(out, out + 4).size(), 4u);
}

TEST(CullContactPoints, ZeroAreaPolygonStillGivesDistinctIndices) {
  const float collinear[16] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
  const float repeated[16] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (const float* points : {collinear, repeated}) {
    // Filled with -1 so that a slot left unwritten fails the range check below.
    int out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    const int n = points == collinear ? 5 : 4;
    CullContactPoints(n, points, 3, 2, out);
    EXPECT_EQ(out[0], 2);
    const std::set<int> chosen(out, out + 3);
    EXPECT_EQ(chosen.size(), 3u);
    for (int index : chosen) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, n);
    }
  }
}

TEST(ClosestLineParams, CrossingAndParallelLines) {
  float alpha = -1, beta = -1;
  // The nearest points are (2, 0, 0) and (2, 1, 0), reached at 2 along the first line and -5 along
  // the second.
  ClosestLineParams(V(0, 0, 0), V(1, 0, 0), V(2, 1, 5), V(0, 0, 1), alpha, beta);
  EXPECT_FLOAT_EQ(alpha, 2);
  EXPECT_FLOAT_EQ(beta, -5);
  // Parallel lines have no single closest pair; both parameters must be set to 0, replacing the 2
  // and -5 left by the first call.
  ClosestLineParams(V(0, 0, 0), V(1, 0, 0), V(2, 1, 5), V(1, 0, 0), alpha, beta);
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(beta, 0);
}

}  // namespace
}  // namespace physics_test
