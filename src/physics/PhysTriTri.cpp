#include "physics/PhysTriTri.h"

namespace {

struct Outputs {
  CVector4 n1;  // plane normal of the first triangle as passed
  CVector4 n2;  // plane normal of the second triangle as passed
  CVector4& source;
  CVector4& target;
  CVector4& edgeCross;
};

void Store(CVector4& to, const CVector4& v) { to.Set3(v.x, v.y, v.z); }

// Where edge a-b crosses the plane through onPlane with normal n.
CVector4 EdgeCut(const CVector4& a, const CVector4& b, const CVector4& onPlane,
                 const CVector4& n) {
  const CVector4 edge = a - b;
  const float alpha = (a - onPlane).Dot(n) / edge.Dot(n);
  return a - edge * alpha;
}

// The canonical form: p1 alone on its side of the second plane, p2 alone on its side of the
// first, orientations agreeing. On the planes' common line the first triangle covers [i, j]
// (i on p1-r1, j on p1-q1) and the second [k, l] (k on p2-q2, l on p2-r2).
std::uint32_t ConstructIntersection(Outputs& out, const CVector4& p1, const CVector4& q1,
                                    const CVector4& r1, const CVector4& p2, const CVector4& q2,
                                    const CVector4& r2) {
  const CVector4 v = p2 - p1;
  CVector4 v1 = q1 - p1;
  CVector4 v2 = r2 - p1;
  if (v.Dot(v1.Cross(v2)) > 0.0f) {
    v1 = r1 - p1;
    if (v.Dot(v1.Cross(v2)) > 0.0f) return kTriTriNone;
    v2 = q2 - p1;
    if (v.Dot(v1.Cross(v2)) > 0.0f) {
      Store(out.source, EdgeCut(p1, r1, p2, out.n2));
      Store(out.target, EdgeCut(p2, r2, p1, out.n1));
      Store(out.edgeCross, (p1 - r1).Cross(p2 - r2));
      return kTriTriEdgeEdge12;
    }
    Store(out.source, EdgeCut(p2, q2, p1, out.n1));
    Store(out.target, EdgeCut(p2, r2, p1, out.n1));
    return kTriTriSecondInside;
  }
  v2 = q2 - p1;
  if (v.Dot(v1.Cross(v2)) < 0.0f) return kTriTriNone;
  v1 = r1 - p1;
  if (v.Dot(v1.Cross(v2)) >= 0.0f) {
    Store(out.source, EdgeCut(p1, r1, p2, out.n2));
    Store(out.target, EdgeCut(p1, q1, p2, out.n2));
    return kTriTriFirstInside;
  }
  Store(out.source, EdgeCut(p2, q2, p1, out.n1));
  Store(out.target, EdgeCut(p1, q1, p2, out.n2));
  Store(out.edgeCross, (p2 - q2).Cross(p1 - q1));
  return kTriTriEdgeEdge21;
}

// Relabels the second triangle by the signs of its distances to the first plane; the first
// triangle is already canonical. All three distances zero: coplanar, no intersection.
std::uint32_t OrderSecond(Outputs& out, const CVector4& p1, const CVector4& q1,
                          const CVector4& r1, const CVector4& p2, const CVector4& q2,
                          const CVector4& r2, float dp2, float dq2, float dr2) {
  if (dp2 > 0.0f) {
    if (dq2 > 0.0f) return ConstructIntersection(out, p1, r1, q1, r2, p2, q2);
    if (dr2 > 0.0f) return ConstructIntersection(out, p1, r1, q1, q2, r2, p2);
    return ConstructIntersection(out, p1, q1, r1, p2, q2, r2);
  }
  if (dp2 < 0.0f) {
    if (dq2 < 0.0f) return ConstructIntersection(out, p1, q1, r1, r2, p2, q2);
    if (dr2 < 0.0f) return ConstructIntersection(out, p1, q1, r1, q2, r2, p2);
    return ConstructIntersection(out, p1, r1, q1, p2, q2, r2);
  }
  if (dq2 < 0.0f) {
    if (dr2 >= 0.0f) return ConstructIntersection(out, p1, r1, q1, q2, r2, p2);
    return ConstructIntersection(out, p1, q1, r1, p2, q2, r2);
  }
  if (dq2 > 0.0f) {
    if (dr2 > 0.0f) return ConstructIntersection(out, p1, r1, q1, p2, q2, r2);
    return ConstructIntersection(out, p1, q1, r1, q2, r2, p2);
  }
  if (dr2 > 0.0f) return ConstructIntersection(out, p1, q1, r1, r2, p2, q2);
  if (dr2 < 0.0f) return ConstructIntersection(out, p1, r1, q1, r2, p2, q2);
  return kTriTriNone;
}

}  // namespace

std::uint32_t TriangleTriangleTest(const CVector4& p1, const CVector4& q1, const CVector4& r1,
                                   const CVector4& p2, const CVector4& q2, const CVector4& r2,
                                   CVector4& source, CVector4& target, CVector4& edgeCross) {
  Outputs out{{}, {}, source, target, edgeCross};

  // The second plane first: most pairs end here, before the first plane is computed.
  out.n2 = (p2 - r2).Cross(q2 - r2);
  const float dp1 = (p1 - r2).Dot(out.n2);
  const float dq1 = (q1 - r2).Dot(out.n2);
  const float dr1 = (r1 - r2).Dot(out.n2);
  if (dp1 * dq1 > 0.0f && dp1 * dr1 > 0.0f) return kTriTriNone;

  out.n1 = (q1 - p1).Cross(r1 - p1);
  const float dp2 = (p2 - r1).Dot(out.n1);
  const float dq2 = (q2 - r1).Dot(out.n1);
  const float dr2 = (r2 - r1).Dot(out.n1);
  if (dp2 * dq2 > 0.0f && dp2 * dr2 > 0.0f) return kTriTriNone;

  if (dp1 > 0.0f) {
    if (dq1 > 0.0f) return OrderSecond(out, r1, p1, q1, p2, r2, q2, dp2, dr2, dq2);
    if (dr1 > 0.0f) return OrderSecond(out, q1, r1, p1, p2, r2, q2, dp2, dr2, dq2);
    return OrderSecond(out, p1, q1, r1, p2, q2, r2, dp2, dq2, dr2);
  }
  if (dp1 < 0.0f) {
    if (dq1 < 0.0f) return OrderSecond(out, r1, p1, q1, p2, q2, r2, dp2, dq2, dr2);
    if (dr1 < 0.0f) return OrderSecond(out, q1, r1, p1, p2, q2, r2, dp2, dq2, dr2);
    return OrderSecond(out, p1, q1, r1, p2, r2, q2, dp2, dr2, dq2);
  }
  if (dq1 < 0.0f) {
    if (dr1 >= 0.0f) return OrderSecond(out, q1, r1, p1, p2, r2, q2, dp2, dr2, dq2);
    return OrderSecond(out, p1, q1, r1, p2, q2, r2, dp2, dq2, dr2);
  }
  if (dq1 > 0.0f) {
    if (dr1 > 0.0f) return OrderSecond(out, p1, q1, r1, p2, r2, q2, dp2, dr2, dq2);
    return OrderSecond(out, q1, r1, p1, p2, q2, r2, dp2, dq2, dr2);
  }
  if (dr1 > 0.0f) return OrderSecond(out, r1, p1, q1, p2, q2, r2, dp2, dq2, dr2);
  if (dr1 < 0.0f) return OrderSecond(out, r1, p1, q1, p2, r2, q2, dp2, dr2, dq2);
  return kTriTriNone;  // the first triangle lies in the second's plane
}
