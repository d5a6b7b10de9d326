// Mesh against cylinder: per triangle a separating-axis test over the face normal, the
// cylinder's axis, the radial directions to the vertices, and each edge against the
// cylinder's side and against its rim, all in the mesh's frame.
#include <cmath>

#include "physics/PhysBoxTests.h"
#include "physics/PhysCylinder.h"
#include "physics/PhysCylinderAxes.h"
#include "physics/PhysMesh.h"
#include "physics/PhysMeshFrame.h"
#include "physics/PhysMeshTests.h"
#include "physics/PhysWorld.h"

namespace {

enum CandidateKind { kFace, kVertex, kSideEdge, kRimEdge };

struct Candidate {
  float overlap;
  CVector4 axis;  // from the cylinder towards the triangle
  CandidateKind kind;
  CVector4 vertex;  // axis and radial candidates: the triangle vertex; rim edge: cap point
  int edge;         // side edge: the triangle edge

  void Take(const Candidate& other) {
    if (other.overlap < overlap) *this = other;
  }
};

struct CylinderInMeshFrame {
  CVector4 c;
  CVector4 a;  // the axis
  float r;
  float hh;

  // The reach along a unit direction at |cos| s to the axis.
  float Reach(float s) const { return s * hh + std::sqrt(std::fmax(0.0f, 1.0f - s * s)) * r; }
};

bool Usable(const CVector4& v) { return PhysAxisCandidates::Usable(v); }

// The triangle's two projections on an axis perpendicular to edge k.
void EdgeSpan(const CVector4& dv, const CVector4 (&e)[2], int k, const CVector4& l, float& pa,
              float& pb) {
  pa = dv.Dot(l);
  pb = pa + (k == 2 ? e[0] : e[1]).Dot(l);
}

// False when an axis separates the triangle from the cylinder.
bool CylinderAgainstTriangle(const PhysTriangle& t, const CylinderInMeshFrame& cyl,
                             Candidate& best) {
  const CVector4& a = cyl.a;
  const CVector4 dv = t.vertex[0] - cyl.c;
  const CVector4 e[2] = {t.vertex[1] - t.vertex[0], t.vertex[2] - t.vertex[0]};
  auto project = [&](const CVector4& l, float p[3]) {
    p[0] = dv.Dot(l);
    p[1] = p[0] + e[0].Dot(l);
    p[2] = p[0] + e[1].Dot(l);
  };

  const CVector4& n = t.normal;
  const float p = dv.Dot(n);
  best = {cyl.Reach(std::fabs(a.Dot(n))) - std::fabs(p), p > 0.0f ? n : -n, kFace, {}, 0};
  if (best.overlap < 0.0f) return false;

  float pr[3];
  project(a, pr);
  if (pr[0] > 0.0f) {
    const PhysProjection m = LowestOf(pr[0], pr[1], pr[2]);
    if (m.value - cyl.hh > 0.0f) return false;
    best.Take({cyl.hh - m.value, a, kVertex, t.vertex[m.vertex], 0});
  } else {
    const PhysProjection m = HighestOf(pr[0], pr[1], pr[2]);
    if (m.value + cyl.hh < 0.0f) return false;
    best.Take({m.value + cyl.hh, -a, kVertex, t.vertex[m.vertex], 0});
  }

  // Radial directions from the axis line to each vertex; a vertex on that line gives none.
  bool haveRadial = false;
  Candidate radial{0.0f, {}, kVertex, {}, 0};
  for (int k = 0; k < 3; ++k) {
    const CVector4 u = AcrossAxis(t.vertex[k] - cyl.c, a);
    if (!Usable(u)) continue;
    project(u, pr);
    const PhysProjection m = LowestOf(pr[0], pr[1], pr[2]);
    const float s = m.value - cyl.r;
    if (s > 0.0f) return false;
    if (!haveRadial || -s < radial.overlap) {
      radial = {-s, u, kVertex, t.vertex[m.vertex], 0};
      haveRadial = true;
    }
  }
  if (haveRadial) best.Take(radial);

  for (int k = 0; k < 3; ++k) {
    CVector4 l = a.Cross(t.edgeDir[k]);
    l.Normalize();
    if (!Usable(l)) continue;  // an edge along the axis has no side direction
    if ((t.vertex[k] - cyl.c).Dot(l) < 0.0f) l = -l;
    float pa, pb;
    EdgeSpan(dv, e, k, l, pa, pb);
    const float m = pa < pb ? pa : pb;
    if (m - cyl.r > 0.0f) return false;
    best.Take({cyl.r - m, l, kSideEdge, {}, k});
  }

  for (int k = 0; k < 3; ++k) {
    const CVector4& dir = t.edgeDir[k];
    const float da = dir.Dot(a);
    if (da == 0.0f) continue;  // an edge across the axis never meets the mid plane
    const CVector4 w = t.vertex[k] - cyl.c;
    CVector4 q = w - dir * (w.Dot(a) / da);
    q.Normalize();
    const CVector4 g = q * cyl.r;
    const CVector4 cap = (da >= 0.0f) == (g.Dot(dir) >= 0.0f) ? g - a * cyl.hh : g + a * cyl.hh;
    CVector4 l = dir.Cross(g.Cross(a));
    l.Normalize();
    if (!Usable(l)) continue;
    if (l.Dot(cap) < 0.0f) l = -l;
    const float reach = cyl.Reach(std::fabs(l.Dot(a)));
    float pa, pb;
    EdgeSpan(dv, e, k, l, pa, pb);
    const float m = pa < pb ? pa : pb;
    if (m - reach > 0.0f) return false;
    best.Take({reach - m, l, kRimEdge, cap, 0});
  }
  return true;
}

CVector4 ContactPoint(const Candidate& best, const PhysTriangle& t,
                      const CylinderInMeshFrame& cyl) {
  switch (best.kind) {
    case kFace: {
      const CVector4 u = AcrossAxis(best.axis, cyl.a);
      return cyl.c + u * cyl.r + cyl.a * (best.axis.Dot(cyl.a) > 0.0f ? cyl.hh : -cyl.hh);
    }
    case kVertex:
      return best.vertex;
    case kSideEdge: {
      const CVector4 b = cyl.c + best.axis * cyl.r;
      const CVector4& start = t.vertex[best.edge];
      const CVector4& dir = t.edgeDir[best.edge];
      float alpha, beta;
      ClosestLineParams(b, cyl.a, start, dir, alpha, beta);
      return (b + cyl.a * alpha + start + dir * beta) * 0.5f;
    }
    case kRimEdge:
    default:
      return cyl.c + best.vertex - best.axis * best.overlap;
  }
}

}  // namespace

std::int32_t ContactMeshCylinder(CPhysWorld& world, CPhysBody* body, CPhysBody* cylinder,
                                 PhysContact* out) {
  const auto& mesh = *static_cast<CPhysMesh*>(body);
  const auto& shape = *static_cast<CPhysCylinder*>(cylinder);
  const CMatrix4 axes = AxesInFrame(*body, *cylinder);
  const CylinderInMeshFrame cyl{IntoFrame(*body, *cylinder->m_pPosition), axes.Row(1),
                                shape.m_radius, shape.m_halfHeight};

  PhysDeepestTwo kept;
  for (std::uint32_t i = 0; i < mesh.m_triangleCount; ++i) {
    const PhysTriangle& t = *mesh.m_ppTriangles[i];
    Candidate best;
    if (!CylinderAgainstTriangle(t, cyl, best)) continue;
    kept.Offer({best.overlap, ContactPoint(best, t, cyl), best.axis});
  }
  return WriteDeepestTwo(world, kept, body, cylinder, body, out);
}
