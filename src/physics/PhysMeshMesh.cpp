// Mesh against mesh: the mesh with fewer triangles is brought into the other's frame, every
// pair of triangles is cut by the triangle-triangle test, each cut becomes a candidate
// contact, and each triangle keeps at most its best pairing.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "physics/PhysMesh.h"
#include "physics/PhysMeshFrame.h"
#include "physics/PhysMeshTests.h"
#include "physics/PhysTriTri.h"
#include "physics/PhysWorld.h"

namespace {

// Pairings live in the triangles themselves and outlast a test, so both meshes must be cleared
// before the pair loop compares depths.
void ResetPairings(CPhysMesh& mesh) {
  for (std::uint32_t i = 0; i < mesh.m_triangleCount; ++i) {
    mesh.m_ppTriangles[i]->bestDepth = FLT_MAX;
    mesh.m_ppTriangles[i]->pPartner = nullptr;
  }
}

void DropPairing(PhysTriangle* t) {
  if (!t) return;
  t->bestDepth = FLT_MAX;
  t->pPartner = nullptr;
}

// The candidate of one cut: how far each triangle reaches behind the other's plane, or, for
// crossing edges, half the distance between the edges' lines when that is less. The normal
// points from the second mesh towards the first.
PhysMeshRecord Pairing(const PhysTriangle& t1, const CVector4 (&u)[3], std::uint32_t code,
                       const CVector4& source, const CVector4& target,
                       const CVector4& edgeCross) {
  const CVector4& nA = t1.normal;
  // The second triangle's stored normal belongs to its own mesh's frame, so nB is rebuilt from the
  // moved vertices.
  CVector4 nB = (u[0] - u[1]).Cross(u[1] - u[2]);
  nB.Normalize();
  float reachA = FLT_MAX, reachB = FLT_MAX;
  for (int k = 0; k < 3; ++k) {
    // The lowest signed distance is the furthest reach behind: u at 0.4, -0.1 and -0.3 from t1's
    // plane gives a depth of 0.3.
    reachA = std::min(reachA, (u[k] - source).Dot(nA));
    reachB = std::min(reachB, (t1.vertex[k] - source).Dot(nB));
  }
  PhysMeshRecord r{0.0f, (source + target) * 0.5f, {}};
  if (-reachA < -reachB) {
    r.normal = -nA;
    r.depth = -reachA;
  } else {
    r.normal = nB;
    r.depth = -reachB;
  }
  if (code == kTriTriEdgeEdge12 || code == kTriTriEdgeEdge21) {
    CVector4 ec = edgeCross;
    ec.Normalize();
    const float edgeDepth = std::fabs((source - target).Dot(ec));
    // The whole distance has to beat the face depth, but half of it is stored: 0.2 against 0.3
    // wins and is kept as 0.1.
    if (edgeDepth < r.depth) {
      CVector4 e = ec;
      if (ec.Dot(nA) < 0.0f) {
        // Mirrors ec in t1's plane, changing only its part along nA: with nA (0, 0, 1), (0.6, 0,
        // -0.8) becomes (0.6, 0, 0.8). The final normal then points against nA.
        e = ec - nA * (2.0f * ec.Dot(nA));
        e.Normalize();
      }
      r.normal = -e;
      r.depth = edgeDepth * 0.5f;
    }
  }
  return r;
}

}  // namespace

std::int32_t ContactMeshMesh(CPhysWorld& world, CPhysBody* bodyA, CPhysBody* bodyB,
                             PhysContact* out) {
  auto& a = *static_cast<CPhysMesh*>(bodyA);
  auto& b = *static_cast<CPhysMesh*>(bodyB);
  if (a.m_triangleCount == 0 || b.m_triangleCount == 0) return 0;
  if ((a.m_manyTriangles || b.m_manyTriangles) &&
      OrientedBoxesApart(*a.m_pMatrix, *a.m_pPosition, a.m_halfExtents, *b.m_pMatrix,
                         *b.m_pPosition, b.m_halfExtents)) {
    return 0;
  }
  // On equal counts a stays m1. Working in m1's frame lets its stored vertices and normals serve
  // unchanged, so only m2's vertices are transformed, once each, into its work array.
  CPhysMesh& m1 = b.m_triangleCount > a.m_triangleCount ? b : a;
  CPhysMesh& m2 = &m1 == &a ? b : a;
  ResetPairings(m1);
  ResetPairings(m2);

  const CMatrix4 rel = AxesInFrame(m1, m2);
  const CVector4 t = IntoFrame(m1, *m2.m_pPosition);
  for (std::uint32_t j = 0; j < m2.m_vertexCount; ++j) {
    m2.m_pWorkVertices[j] = rel.TransformNormal(m2.m_pVertices[j]) + t;
    m2.m_pWorkVertices[j].w = 1.0f;
  }

  for (std::uint32_t i = 0; i < m1.m_triangleCount; ++i) {
    PhysTriangle* t1 = m1.m_ppTriangles[i];
    for (std::uint32_t j = 0; j < m2.m_triangleCount; ++j) {
      PhysTriangle* t2 = m2.m_ppTriangles[j];
      const CVector4 u[3] = {m2.m_pWorkVertices[t2->vertexIndex[0]],
                             m2.m_pWorkVertices[t2->vertexIndex[1]],
                             m2.m_pWorkVertices[t2->vertexIndex[2]]};
      CVector4 source{}, target{}, edgeCross{};
      const std::uint32_t code = TriangleTriangleTest(t1->vertex[0], t1->vertex[1],
                                                      t1->vertex[2], u[0], u[1], u[2], source,
                                                      target, edgeCross);
      if (code == kTriTriNone) continue;
      const PhysMeshRecord r = Pairing(*t1, u, code, source, target, edgeCross);
      // A cut must beat the present pairing of both triangles; on a tie the earlier one stays.
      if (!(r.depth < t1->bestDepth && r.depth < t2->bestDepth)) continue;
      // The displaced partners are released before the pointers to them are overwritten. If A
      // holds X at 0.3 and B then takes X at 0.2, A goes back to FLT_MAX; pairs A has already been
      // through are not tried again.
      DropPairing(t2->pPartner);
      DropPairing(t1->pPartner);
      for (PhysTriangle* side : {t1, t2}) {
        side->bestDepth = r.depth;
        side->contactPoint = r.point;
        side->contactNormal = r.normal;
      }
      t1->pPartner = t2;
      t2->pPartner = t1;
    }
  }

  PhysDeepestTwo kept;
  // Both sides of a pairing hold the same record, so reading m2's triangles alone offers each
  // pairing once.
  for (std::uint32_t j = 0; j < m2.m_triangleCount; ++j) {
    const PhysTriangle& t2 = *m2.m_ppTriangles[j];
    if (t2.bestDepth < FLT_MAX) kept.Offer({t2.bestDepth, t2.contactPoint, t2.contactNormal});
  }
  return WriteDeepestTwo(world, kept, &m1, &m2, &m1, out);
}
