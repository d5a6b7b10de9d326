// Cylinder against box by eleven candidate directions: the cylinder's axis, the box's three
// face normals, the box corner nearest the axis, and each box edge against the cylinder's
// rim and against its side.
#include <cmath>

#include "physics/PhysBox.h"
#include "physics/PhysBoxTests.h"
#include "physics/PhysCylinder.h"
#include "physics/PhysCylinderAxes.h"
#include "physics/PhysCylinderTests.h"
#include "physics/PhysWorld.h"

namespace {

// Keeps the rim candidates alive when an edge's normal runs along the cylinder's axis.
constexpr float kRimTilt = 0.001f;

enum Candidate { kCylinderAxis = 0, kBoxFace = 1, kBoxCorner = 4, kEdgeRim = 5, kEdgeSide = 8 };

struct BoxShape {
  CVector4 p;
  CVector4 e[3];
  float b[3];

  float Extent(const CVector4& v) const {
    return b[0] * std::fabs(v.Dot(e[0])) + b[1] * std::fabs(v.Dot(e[1])) +
           b[2] * std::fabs(v.Dot(e[2]));
  }
  // The corner furthest against n.
  CVector4 CornerAgainst(const CVector4& n) const {
    CVector4 corner = p;
    for (int k = 0; k < 3; ++k) corner += e[k] * ((n.Dot(e[k]) <= 0.0f ? 1.0f : -1.0f) * b[k]);
    return corner;
  }
};

}  // namespace

std::int32_t ContactBoxCylinder(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* box,
                                PhysContact* out) {
  const auto& cyl = *static_cast<CPhysCylinder*>(cylinder);
  const auto& boxShape = *static_cast<CPhysBox*>(box);
  const CMatrix4& frame = *cylinder->m_pMatrix;
  const CVector4& p = *cylinder->m_pPosition;
  const CVector4& x = frame.Row(0);
  const CVector4& y = frame.Row(1);
  const CVector4& z = frame.Row(2);
  const float r = cyl.m_radius;
  const float h = cyl.m_height * 0.5f;
  const CMatrix4& boxFrame = *box->m_pMatrix;
  const BoxShape B{*box->m_pPosition,
                   {boxFrame.Row(0), boxFrame.Row(1), boxFrame.Row(2)},
                   {boxShape.m_halfExtents.x, boxShape.m_halfExtents.y,
                    boxShape.m_halfExtents.z}};
  const CVector4 delta = B.p - p;

  PhysAxisCandidates axes;
  auto offer = [&](int id, const CVector4& v, float extents) {
    return axes.Offer(id, v, v.Dot(delta), extents);
  };
  if (!offer(kCylinderAxis, y, B.Extent(y) + h)) return 0;
  float ye[3];
  for (int k = 0; k < 3; ++k) ye[k] = y.Dot(B.e[k]);
  for (int k = 0; k < 3; ++k) {
    const float o1 = ye[(k + 1) % 3], o2 = ye[(k + 2) % 3];
    const float extents = h * std::fabs(ye[k]) + r * std::sqrt(o1 * o1 + o2 * o2) + B.b[k];
    if (!offer(kBoxFace + k, B.e[k], extents)) return 0;
  }

  // The corner towards the cylinder's axis.
  const CVector4 towardsBox = AcrossAxis(delta, y);
  CVector4 corner = B.p;
  for (int k = 0; k < 3; ++k) {
    corner += B.e[k] * ((towardsBox.Dot(B.e[k]) <= 0.0f ? 1.0f : -1.0f) * B.b[k]);
  }
  const CVector4 fromAxis = AcrossAxis(corner - p, y);
  if (!offer(kBoxCorner, fromAxis, B.Extent(fromAxis) + r)) return 0;

  for (int k = 0; k < 3; ++k) {
    const CVector4 nk = AcrossAxis(delta, B.e[k]);
    const CVector4 t = z * (nk.Dot(x) + kRimTilt) - x * (nk.Dot(z) + kRimTilt);
    CVector4 v = t.Cross(B.e[k]);
    v.Normalize();
    if (!offer(kEdgeRim + k, v, B.Extent(v) + CylinderExtent(frame, r, h, v))) return 0;
  }

  // Edge against side: separation tested on the unnormalised Y x e_k, compared scaled.
  for (int k = 0; k < 3; ++k) {
    const float xe = x.Dot(B.e[k]);
    const float ze = z.Dot(B.e[k]);
    const float e = delta.Dot(x) * ze - delta.Dot(z) * xe;
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    const float rho = B.b[k2] * std::fabs(ye[k1]) + B.b[k1] * std::fabs(ye[k2]) + r;
    const float sigma = std::fabs(e) - rho;
    if (sigma > 0.0f) return 0;
    const float l = std::sqrt(xe * xe + ze * ze);
    if (!(l > 0.0f)) continue;  // an edge parallel to the axis
    axes.Compete(kEdgeSide + k, (x * ze - z * xe) * (1.0f / l), sigma * (1.0f / l), e < 0.0f);
  }

  const CVector4 n = axes.Normal();
  // The cylinder's point furthest along n.
  auto extreme = [&] {
    float cx = n.Dot(x), cz = n.Dot(z);
    float length = std::sqrt(cx * cx + cz * cz);
    if (length == 0.0f) length = 1.0f;
    return p + (x * (cx / length) + z * (cz / length)) * r + y * (n.Dot(y) > 0.0f ? h : -h);
  };
  CVector4 point;
  const int w = axes.winner;
  if (w == kCylinderAxis) {
    point = B.CornerAgainst(n);
  } else if (w == kBoxCorner) {
    point = corner;
  } else if (w >= kEdgeSide) {
    const CVector4 pc = extreme();
    const CVector4 pb = B.CornerAgainst(n);
    const CVector4& edge = B.e[w - kEdgeSide];
    float alpha, beta;
    ClosestLineParams(pc, y, pb, edge, alpha, beta);
    point = (pc + y * alpha + pb + edge * beta) * 0.5f;
  } else {
    point = extreme();
  }

  world.WriteContact(*out, point, -n, axes.Depth(), box, cylinder);
  return 1;
}
