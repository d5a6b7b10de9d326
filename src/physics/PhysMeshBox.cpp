// Mesh against box: per triangle a separating-axis test over the face normal, the box's three
// axes and the nine crossings of box axes with triangle edges, all in the mesh's frame.
#include <cmath>

#include "physics/PhysBox.h"
#include "physics/PhysBoxTests.h"
#include "physics/PhysMesh.h"
#include "physics/PhysMeshFrame.h"
#include "physics/PhysMeshTests.h"
#include "physics/PhysWorld.h"

namespace {

enum CandidateKind { kFace, kBoxAxis, kEdge };

// The least overlapping axis of one triangle so far, with what its contact point needs.
struct Candidate {
  float overlap;
  CVector4 axis;  // from the box towards the triangle
  CandidateKind kind;
  CVector4 vertex;     // box axis: the triangle vertex that gave the overlap
  int boxAxis;         // edge: the box axis crossed
  CVector4 edgeStart;  // edge: the triangle edge's line
  CVector4 edgeVector;

  void Take(const Candidate& other) {
    if (other.overlap < overlap) *this = other;
  }
};

struct BoxInMeshFrame {
  CVector4 c;
  CVector4 axis[3];
  float h[3];

  // The corner furthest along dir; with strict, a zero product counts as negative.
  CVector4 Corner(const CVector4& dir, bool strict) const {
    CVector4 corner = c;
    for (int k = 0; k < 3; ++k) {
      const float side = dir.Dot(axis[k]) * h[k];
      corner += axis[k] * (((strict ? side > 0.0f : side >= 0.0f) ? 1.0f : -1.0f) * h[k]);
    }
    return corner;
  }
};

// False when an axis separates the triangle from the box.
bool BoxAgainstTriangle(const PhysTriangle& t, const BoxInMeshFrame& box, Candidate& best) {
  const CVector4 dv = t.vertex[0] - box.c;
  const CVector4 e[3] = {t.vertex[1] - t.vertex[0], t.vertex[2] - t.vertex[0],
                         t.vertex[2] - t.vertex[1]};

  const CVector4& n = t.normal;
  const float p = dv.Dot(n);
  float reach = 0.0f;
  for (int k = 0; k < 3; ++k) reach += box.h[k] * std::fabs(box.axis[k].Dot(n));
  best = {reach - std::fabs(p), p > 0.0f ? n : -n, kFace, {}, 0, {}, {}};
  if (best.overlap < 0.0f) return false;

  for (int i = 0; i < 3; ++i) {
    const CVector4& a = box.axis[i];
    const float q1 = e[0].Dot(a), q2 = e[1].Dot(a);
    if (q1 == 0.0f || q2 == 0.0f) continue;
    const float p0 = dv.Dot(a);
    Candidate c{0.0f, a, kBoxAxis, {}, 0, {}, {}};
    if (p0 > 0.0f) {
      const PhysProjection m = LowestOf(p0, p0 + q1, p0 + q2);
      if (m.value - box.h[i] > 0.0f) return false;
      c.overlap = box.h[i] - m.value;
      c.vertex = t.vertex[m.vertex];
    } else {
      const PhysProjection m = HighestOf(p0, p0 + q1, p0 + q2);
      if (m.value + box.h[i] < 0.0f) return false;
      c.overlap = m.value + box.h[i];
      c.axis = -a;
      c.vertex = t.vertex[m.vertex];
    }
    best.Take(c);
  }

  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      CVector4 l = box.axis[i].Cross(e[j]);
      l.Normalize();
      float reach2 = 0.0f;
      for (int k = 0; k < 3; ++k) {
        if (k != i) reach2 += box.h[k] * std::fabs(box.axis[k].Dot(l));
      }
      if (reach2 == 0.0f) continue;  // the edge runs along the box axis
      const float pa = dv.Dot(l);
      const float pb = pa + (j == 0 ? e[1] : e[0]).Dot(l);
      const float t1 = reach2 - (pa < pb ? pa : pb);
      if (t1 < 0.0f) return false;
      const float t2 = reach2 + (pa > pb ? pa : pb);
      if (t2 < 0.0f) return false;
      const CVector4& start = j == 2 ? t.vertex[1] : t.vertex[0];
      best.Take(t2 < t1 ? Candidate{t2, -l, kEdge, {}, i, start, e[j]}
                        : Candidate{t1, l, kEdge, {}, i, start, e[j]});
    }
  }
  return true;
}

CVector4 ContactPoint(const Candidate& best, const BoxInMeshFrame& box) {
  switch (best.kind) {
    case kFace:
      return box.Corner(best.axis, true);
    case kBoxAxis:
      return best.vertex;
    case kEdge:
    default: {
      const CVector4 b = box.Corner(best.axis, false);
      CVector4 u = best.edgeVector;
      u.Normalize();
      const CVector4& a = box.axis[best.boxAxis];
      float alpha, beta;
      ClosestLineParams(b, a, best.edgeStart, u, alpha, beta);
      return (b + a * alpha + best.edgeStart + u * beta) * 0.5f;
    }
  }
}

}  // namespace

std::int32_t ContactMeshBox(CPhysWorld& world, CPhysBody* body, CPhysBody* boxBody,
                            PhysContact* out) {
  const auto& mesh = *static_cast<CPhysMesh*>(body);
  const auto& shape = *static_cast<CPhysBox*>(boxBody);
  if (mesh.m_manyTriangles &&
      OrientedBoxesApart(*body->m_pMatrix, *body->m_pPosition, mesh.m_halfExtents,
                         *boxBody->m_pMatrix, *boxBody->m_pPosition, shape.m_halfExtents)) {
    return 0;
  }
  const CMatrix4 axes = AxesInFrame(*body, *boxBody);
  const BoxInMeshFrame box{IntoFrame(*body, *boxBody->m_pPosition),
                           {axes.Row(0), axes.Row(1), axes.Row(2)},
                           {shape.m_halfExtents.x, shape.m_halfExtents.y,
                            shape.m_halfExtents.z}};

  PhysDeepestTwo kept;
  for (std::uint32_t i = 0; i < mesh.m_triangleCount; ++i) {
    Candidate best;
    if (!BoxAgainstTriangle(*mesh.m_ppTriangles[i], box, best)) continue;
    kept.Offer({best.overlap, ContactPoint(best, box), best.axis});
  }
  return WriteDeepestTwo(world, kept, body, boxBody, body, out);
}
