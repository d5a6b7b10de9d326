/*
 * Checks how a mesh is built from raw vertex and index arrays, how its bounds follow its pose, and
 * what contact a mesh makes with a plane, a sphere, another mesh, a box and a cylinder. The
 * construction tests read the mesh's arrays directly. The contact tests place bodies in a small
 * scene, take a contact slot from it and call the contact function themselves, with no world step
 * in between; the returned count then says how many records from that slot on are valid. Wherever
 * a normal is compared, it points from body 1 towards body 2.
 */
#include "physics/PhysMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/ContactChecks.h"
#include "physics/MeshFixtures.h"
#include "physics/PhysBox.h"
#include "physics/PhysCylinder.h"
#include "physics/PhysMeshTests.h"
#include "physics/ShapeTestWorld.h"

namespace physics_test {
namespace {

// The caller owns the new mesh: tests without a scene hold it in a unique_ptr, the others pass it
// straight to scene.Add.
CPhysMesh* NewMesh(const MeshArrays& m) {
  return new CPhysMesh(m.VertexCount(), m.vertices.data(), m.TriangleCount(), m.indices.data(),
                       nullptr);
}

// Twelve triangles with three corners each make 36 input vertices, but a cube has only eight
// distinct corners. Equal vertices are merged, and the triangles must then refer to the merged
// ones.
TEST(PhysMesh, CubeOf36VerticesKeepsEightAndRelinksTriangles) {
  CPhysMesh mesh(CubeMesh(1).VertexCount(), CubeMesh(1).vertices.data(), 12,
                 CubeMesh(1).indices.data(), nullptr);
  EXPECT_EQ(mesh.m_type, kShapeMesh);
  EXPECT_EQ(mesh.m_vertexCount, 8u);
  EXPECT_EQ(mesh.m_triangleCount, 12u);
  EXPECT_EQ(mesh.m_manyTriangles, 1);
  ExpectNear(mesh.m_halfExtents, V(1, 1, 1), "half extents");
  EXPECT_EQ(mesh.m_halfExtents.w, 0.0f);
  for (std::uint32_t i = 0; i < mesh.m_vertexCount; ++i) {
    for (std::uint32_t j = i + 1; j < mesh.m_vertexCount; ++j) {
      EXPECT_FALSE(mesh.m_pVertices[i] == mesh.m_pVertices[j]) << i << " " << j;
    }
  }
  // Merging renumbers the vertices, so each index is followed back to a position and compared with
  // the corner stored in the triangle record itself.
  for (std::uint32_t i = 0; i < 12; ++i) {
    const PhysTriangle& t = *mesh.m_ppTriangles[i];
    for (int k = 0; k < 3; ++k) {
      ASSERT_LT(t.vertexIndex[k], mesh.m_vertexCount);
      EXPECT_TRUE(mesh.m_pVertices[t.vertexIndex[k]] == t.vertex[k]) << i << " " << k;
    }
    // The cube is centred on the origin, so the centroid of a triangle doubles as its outward
    // direction and a positive dot product means the normal points out.
    EXPECT_GT(t.normal.Dot(t.centroid), 0.0f) << "normal of triangle " << i << " points in";
  }
}

TEST(PhysMesh, OneTriangleRecord) {
  MeshArrays m;
  m.AddTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
  std::unique_ptr<CPhysMesh> mesh(NewMesh(m));
  ASSERT_EQ(mesh->m_triangleCount, 1u);
  const PhysTriangle& t = *mesh->m_ppTriangles[0];
  // The corner order fixes the sign: (1, 0, 0) x (0, 1, 0) = (0, 0, 1). Edge 0 runs from corner 0
  // to corner 1, and its inward direction points from that edge towards the third corner.
  ExpectNear(t.normal, V(0, 0, 1), "normal");
  ExpectNear(t.centroid, V(0.33333334f, 0.33333334f, 0), "centroid");
  ExpectNear(t.edgeDir[0], V(1, 0, 0), "edgeDir 0");
  ExpectNear(t.edgeInward[0], V(0, 1, 0), "edgeInward 0");
  // The centroid (1/3, 1/3, 0) lies 1/3 from edge 0, which runs along the x axis, and sqrt(1/9 +
  // 1/9) = 0.471 from corner 0.
  EXPECT_NEAR(t.edgeDistance[0], 0.33333334f, 1e-6f);
  EXPECT_NEAR(t.vertexDistance[0], std::sqrt(2.0f) / 3.0f, 1e-6f);
  EXPECT_EQ(mesh->m_manyTriangles, 0);
}

TEST(PhysMesh, BadTriplesAreLeftOutAndEmptyInputIsHarmless) {
  MeshArrays m;
  m.AddTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
  m.AddTriangle(V(0, 0, 0), V(1, 1, 1), V(2, 2, 2));  // collinear
  m.AddTriangle(V(3, 3, 3), V(3, 3, 3), V(4, 0, 0));  // two corners coincide
  m.AddTriangle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0));
  m.indices.insert(m.indices.end(), {0, 1, 60000});   // an index past the vertices
  // NaN makes every ordered comparison false, so a check that only rejects areas below a limit
  // would let this triple through.
  m.AddTriangle(V(NAN, 0, 0), V(1, 0, 0), V(0, 1, 0));
  std::unique_ptr<CPhysMesh> mesh(new CPhysMesh(m.VertexCount(), m.vertices.data(), 6,
                                                m.indices.data(), nullptr));
  EXPECT_EQ(mesh->m_triangleCount, 2u);
  // The survivors close up in input order: record 1 is the fourth triple, the one with a corner at
  // z = 1.
  EXPECT_EQ(mesh->m_ppTriangles[1]->vertex[1].z, 1.0f);
  for (std::uint32_t i = 0; i < mesh->m_triangleCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_LT(mesh->m_ppTriangles[i]->vertexIndex[k], mesh->m_vertexCount);
    }
  }

  // With no vertices every index is out of range, so all three triples drop out and the null
  // vertex pointer must not be read.
  CPhysMesh empty(0, nullptr, 3, m.indices.data(), nullptr);
  EXPECT_EQ(empty.m_vertexCount, 0u);
  EXPECT_EQ(empty.m_triangleCount, 0u);
  ExpectNear(empty.m_halfExtents, V(0, 0, 0), "no vertices, no extent");
}

TEST(PhysMesh, MoreThan65535VerticesAreAllKept) {
  MeshArrays m;
  // A count of 70000 does not fit in 16 bits, where it would wrap to 4464.
  for (std::uint32_t i = 0; i < 70000; ++i) {
    m.vertices.push_back(V(static_cast<float>(i), 0, 0));
  }
  m.indices = {0, 1, 65535};
  // Lifts one corner off the x axis, since three corners on it would be collinear and the triangle
  // dropped. It also gives y a range of 0 to 5, hence the half extent 2.5. The x extent comes from
  // vertex 69999, which no triangle uses, so the extents cover unused vertices too.
  m.vertices[65535] = V(0, 5, 0);
  std::unique_ptr<CPhysMesh> mesh(NewMesh(m));
  EXPECT_EQ(mesh->m_vertexCount, 70000u);
  EXPECT_EQ(mesh->m_triangleCount, 1u);
  ExpectNear(mesh->m_halfExtents, V(69999.0f / 2, 2.5f, 0), "half extents");
}

TEST(PhysMesh, BoundsAreCentredOnThePositionAndTurnWithTheBody) {
  MeshArrays m;
  m.AddTriangle(V(0, 0, 0), V(2, 0, 0), V(0, 1, 4));
  ShapeTestWorld scene;
  CPhysMesh* mesh = scene.Add(NewMesh(m), V(0, 0, 0));
  mesh->UpdateBounds();
  // Half extents (1, 0.5, 2) around the position, relative to the grid minimum -50.
  const float straight[6] = {49, 51, 49.5f, 50.5f, 48, 52};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(mesh->m_bounds[i], straight[i], kTol) << i;
  // A quarter turn about y swaps the half extents along x and z: x now reaches 2 either way (48 to
  // 52) and z reaches 1 (49 to 51), while y keeps its 0.5.
  const CMatrix4 quarter = RotationAbout(0, 1, 0, 1.5707964f);
  ShapeTestWorld::Place(*mesh, V(0, 0, 0), &quarter);
  mesh->UpdateBounds();
  const float turned[6] = {48, 52, 49.5f, 50.5f, 49, 51};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(mesh->m_bounds[i], turned[i], kTol) << i;
}

TEST(ContactMeshPlane, DeepestVertexFirstThenAnother) {
  for (std::uint16_t maximum : {2, 1}) {
    SCOPED_TRACE(::testing::Message() << "maximum " << maximum);
    ShapeTestWorld scene(maximum);
    CPhysPlane* ground = scene.AddPlane(0, 1, 0, 0);
    // The cube reaches 0.5 below its centre, so all four bottom corners lie at y = 0.25 - 0.5 =
    // -0.25, equally deep. With room for two records they must come from different corners, as
    // checked below.
    CPhysMesh* mesh = scene.Add(NewMesh(CubeMesh(0.5f)), V(3, 0.25f, 3));
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactMeshPlane(scene.World(), mesh, ground, out);
    ASSERT_EQ(n, maximum);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(out[i].depth, 0.25f, kTol);
      EXPECT_NEAR(out[i].point.y, -0.25f, kTol);
      ExpectNear(out[i].normal, V(0, 1, 0), "normal");
      EXPECT_EQ(out[i].pBody1, ground);
      EXPECT_EQ(out[i].pBody2, mesh);
    }
    if (n == 2) {
      EXPECT_FALSE(out[0].point == out[1].point);
    }
  }
  ShapeTestWorld scene;
  CPhysPlane* ground = scene.AddPlane(0, 1, 0, 0);
  // The lowest corners lie at y = 0.5 - 0.5 = 0, exactly on the plane, and zero depth is not a
  // contact.
  CPhysMesh* resting = scene.Add(NewMesh(CubeMesh(0.5f)), V(0, 0.5f, 0));
  EXPECT_EQ(ContactMeshPlane(scene.World(), resting, ground, scene.NextContact()), 0);
}

TEST(ContactMeshSphere, FaceContactAndMisses) {
  // The mesh's origin lies behind its one face, which faces up at y = 1.
  MeshArrays m;
  AddFloorTriangle(m, 1);
  const struct {
    const char* name;
    CVector4 centre;
    bool contact;
  } cases[] = {
      {"0.5 in front of the face", V(0, 1.5f, 2), true},
      {"more than a radius behind", V(0, -0.5f, 2), false},
      {"only touching", V(0, 2, 2), false},
      {"beyond an edge", V(0, 1.5f, 20), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeTestWorld scene;
    CPhysMesh* mesh = scene.Add(NewMesh(m), V(0, 0, 0));
    // With radius 1, a centre at y = 1.5 is 0.5 from the face and gives depth 1 - 0.5 = 0.5. At y
    // = 2 the distance equals the radius, the depth is 0 and no record is made.
    CPhysSphere* sphere = scene.AddSphere(1, c.centre);
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactMeshSphere(scene.World(), mesh, sphere, out);
    ASSERT_EQ(n, c.contact ? 1 : 0);
    if (!c.contact) continue;
    EXPECT_NEAR(out->depth, 0.5f, kTol);
    ExpectNear(out->point, V(0, 1, 2), "foot of the perpendicular");
    ExpectNear(out->normal, V(0, -1, 0), "from the sphere into the mesh");
    EXPECT_EQ(out->pBody1, sphere);
    EXPECT_EQ(out->pBody2, mesh);
  }
}

TEST(ContactMeshMesh, OverlappingCubesPairedAndSeparatedOrCoplanarNot) {
  {
    SCOPED_TRACE("cubes overlapping by 0.2 along x");
    ShapeTestWorld scene;
    CPhysMesh* a = scene.Add(NewMesh(CubeMesh(1)), V(0, 0, 0));
    // Each cube reaches 1 from its centre, so they share 2 - 1.8 = 0.2 along x, against 1.7 along
    // y and 1.8 along z. The smallest overlap limits the depth a contact may report.
    CPhysMesh* b = scene.Add(NewMesh(CubeMesh(1)), V(1.8f, 0.3f, 0.2f));
    PhysContact* out = scene.NextContact();
    const std::int32_t n = ContactMeshMesh(scene.World(), a, b, out);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 2);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].pBody1, b) << "equal counts: the first argument is body 2";
      EXPECT_EQ(out[i].pBody2, a);
      EXPECT_GT(out[i].depth, 0.0f);
      EXPECT_LE(out[i].depth, 0.2f + kTol);
      EXPECT_NEAR(out[i].normal.Length(), 1.0f, kTol);
    }
  }
  {
    SCOPED_TRACE("boxes apart: no triangle pair is looked at");
    ShapeTestWorld scene;
    CPhysMesh* a = scene.Add(NewMesh(CubeMesh(1)), V(0, 0, 0));
    CPhysMesh* b = scene.Add(NewMesh(CubeMesh(1)), V(2.5f, 0, 0));
    EXPECT_EQ(ContactMeshMesh(scene.World(), a, b, scene.NextContact()), 0);
    EXPECT_EQ(a->m_ppTriangles[0]->bestDepth, 0.0f) << "scratch was reset";
  }
  {
    SCOPED_TRACE("flat meshes overlapping in one plane");
    MeshArrays flat;
    AddFloorTriangle(flat, 0);
    ShapeTestWorld scene;
    CPhysMesh* a = scene.Add(NewMesh(flat), V(0, 0, 0));
    // Both triangles stay at y = 0 and are only shifted within that plane, so they share area but
    // have no depth.
    CPhysMesh* b = scene.Add(NewMesh(flat), V(1, 0, 1));
    EXPECT_EQ(ContactMeshMesh(scene.World(), a, b, scene.NextContact()), 0);
  }
}

TEST(ContactMeshBox, FlatOnAFaceGivesTheNegativeCorner) {
  MeshArrays m;
  AddFloorTriangle(m, 0);
  ShapeTestWorld scene;
  CPhysMesh* mesh = scene.Add(NewMesh(m), V(0, 0, 0));
  // The box takes full edge lengths, so its bottom lies at y = 0.4 - 0.5 = -0.1. The four bottom
  // corners tie at depth 0.1, and the one with negative x and z is expected. The contact point is
  // on the box, not on the mesh face as with a sphere.
  CPhysBox* box = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0.4f, 0));
  PhysContact* out = scene.NextContact();
  ASSERT_EQ(ContactMeshBox(scene.World(), mesh, box, out), 1);
  EXPECT_NEAR(out->depth, 0.1f, kTol);
  ExpectNear(out->point, V(-0.5f, -0.1f, -0.5f), "corner on the -x/-z side");
  ExpectNear(out->normal, V(0, -1, 0), "from the box into the mesh");
  EXPECT_EQ(out->pBody1, box);
  EXPECT_EQ(out->pBody2, mesh);

  ShapeTestWorld touching;
  CPhysMesh* floor = touching.Add(NewMesh(m), V(0, 0, 0));
  CPhysBox* resting = touching.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0.5f, 0));
  EXPECT_EQ(ContactMeshBox(touching.World(), floor, resting, touching.NextContact()), 0);
}

// The deepest triangle takes the first record. A shallower one met after it can fill the second,
// but one met before it is displaced and not kept, so the same two faces give two records or one
// depending on their order.
TEST(ContactMeshBox, SecondRecordDependsOnTheTriangleOrder) {
  const struct {
    const char* name;
    float firstY, secondY;
    std::uint16_t maximum;
    std::vector<float> depths;
  } cases[] = {
      {"0.3 then 0.1", 0, -0.2f, 2, {0.3f, 0.1f}},
      {"0.1 then 0.3", -0.2f, 0, 2, {0.3f}},
      {"maximum 1", 0, -0.2f, 1, {0.3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshArrays m;
    AddFloorTriangle(m, c.firstY);
    AddFloorTriangle(m, c.secondY);
    ShapeTestWorld scene(c.maximum);
    CPhysMesh* mesh = scene.Add(NewMesh(m), V(0, 0, 0));
    // The bottom of the box lies at y = 0.2 - 0.5 = -0.3, which is 0.3 below the face at y = 0 and
    // 0.1 below the face at y = -0.2.
    CPhysBox* box = scene.Add(new CPhysBox(1, 1, 1, nullptr), V(0, 0.2f, 0));
    PhysContact* out = scene.NextContact();
    ASSERT_EQ(ContactMeshBox(scene.World(), mesh, box, out),
              static_cast<std::int32_t>(c.depths.size()));
    for (std::size_t i = 0; i < c.depths.size(); ++i) {
      EXPECT_NEAR(out[i].depth, c.depths[i], kTol);
    }
  }
}

TEST(ContactMeshCylinder, UprightOnAFaceTouchesAtTheCapCentre) {
  // The face's edges run across the cylinder's axis, so their rim axes are left out.
  MeshArrays m;
  AddFloorTriangle(m, 0);
  ShapeTestWorld scene;
  CPhysMesh* mesh = scene.Add(NewMesh(m), V(0, 0, 0));
  // The arguments are the radius and the full height: the lower cap lies at y = 0.9 - 1 = -0.1.
  // The whole cap is equally deep, and its centre is reported instead of a point on the rim.
  CPhysCylinder* cyl = scene.Add(new CPhysCylinder(0.5f, 2, nullptr), V(1, 0.9f, 0.5f));
  PhysContact* out = scene.NextContact();
  ASSERT_EQ(ContactMeshCylinder(scene.World(), mesh, cyl, out), 1);
  EXPECT_NEAR(out->depth, 0.1f, kTol);
  ExpectNear(out->point, V(1, -0.1f, 0.5f), "centre of the lower cap");
  ExpectNear(out->normal, V(0, -1, 0), "from the cylinder into the mesh");
  EXPECT_EQ(out->pBody1, cyl);
  EXPECT_EQ(out->pBody2, mesh);
}

}  // namespace
}  // namespace physics_test
