// Cylinder against cylinder by six candidate directions: each axis, the sides' common
// normal, each rim against the other's side, and the facing cap edges.
#include <cmath>

#include "physics/PhysBoxTests.h"
#include "physics/PhysCylinder.h"
#include "physics/PhysCylinderAxes.h"
#include "physics/PhysCylinderTests.h"
#include "physics/PhysWorld.h"

namespace {

// Above this |cos| between the axes the cylinders are treated as parallel.
constexpr float kParallelAxes = 0.999995f;

enum Candidate { kAxisA, kAxisB, kSides, kRimB, kRimA, kCapEdges };

// m refers to the body's own matrix while p is a copy, so a frame must not outlive that matrix.
struct CylinderFrame {
  const CMatrix4& m;
  CVector4 p;
  float r;
  float h;

  const CVector4& X() const { return m.Row(0); }
  const CVector4& Y() const { return m.Row(1); }
  const CVector4& Z() const { return m.Row(2); }
  float Extent(const CVector4& v) const { return CylinderExtent(m, r, h, v); }
};

CylinderFrame FrameOf(const CPhysBody* body) {
  const auto& c = *static_cast<const CPhysCylinder*>(body);
  return {*body->m_pMatrix, *body->m_pPosition, c.m_radius, c.m_halfHeight};
}

// The rim point of `of` that faces direction d (d across the other cylinder's axis): the
// rim direction is d expressed in of's cross-section. Zero length leaves no such point.
bool RimDirection(const CylinderFrame& of, const CVector4& d, CVector4& rim) {
  const float cx = d.Dot(of.X());
  const float cz = d.Dot(of.Z());
  const float length = std::sqrt(cx * cx + cz * cz);
  // The negated test refuses a NaN length too; rim then keeps its old value.
  if (!(length > 0.0f)) return false;
  rim = of.X() * (cx / length) + of.Z() * (cz / length);
  return true;
}

// The tangent of a cap rim at point k: the cap's axis crossed into the rim's plane.
CVector4 RimTangent(const CylinderFrame& c, const CVector4& k, const CVector4& capCentre) {
  const CVector4 w = k - capCentre;
  return c.X() * w.Dot(c.Z()) - c.Z() * w.Dot(c.X());
}

}  // namespace

// Finds a point where the rims of two discs come close, given their unit normals a and b, centres
// and radii. The discs' planes share one line, and the result is the midpoint of the closer
// pairing of that line's crossings with the two circles. Returns 0 and leaves out untouched when
// the planes are parallel.
int SegmentOverlapPoint(CVector4 a, CVector4 pa, float ra, CVector4 b, CVector4 pb, float rb,
                        CVector4& out) {
  const float c = a.Dot(b);
  const float denominator = 1.0f - c * c;
  if (denominator == 0.0f) return 0;
  const float da = a.Dot(pa), db = b.Dot(pb);
  const float alpha = (da - c * db) / denominator;
  const float beta = (db - c * da) / denominator;
  // alpha and beta put x0 in both planes, so that a.x0 = da and b.x0 = db: c = 0.5, da = 1 and db
  // = 2 give alpha 0 and beta 2, and x0 = 2b meets both.
  const CVector4 x0 = a * alpha + b * beta;
  CVector4 g = a.Cross(b);
  g.Normalize();
  const float gg = g.Dot(g);
  if (!(gg > 0.0f)) return 0;

  // Where the common line x0 + t g meets each circle; a line that misses uses |q| instead.
  auto meet = [&](const CVector4& centre, float radius, CVector4& first, CVector4& second) {
    const CVector4 offset = x0 - centre;
    const float k = g.Dot(offset) / gg;
    const float q = k * k - (offset.Dot(offset) - radius * radius);
    const float root = std::sqrt(std::fabs(q));
    const float t1 = q >= 0.0f ? -k - root : -k + root;
    const float t2 = q >= 0.0f ? -k + root : -k - root;
    first = x0 + g * t1;
    second = x0 + g * t2;
  };
  CVector4 a1, a2, b1, b2;
  meet(pa, ra, a1, a2);
  meet(pb, rb, b1, b2);
  auto squared = [](const CVector4& u, const CVector4& v) { return (u - v).Dot(u - v); };
  const CVector4& partner1 = squared(a1, b1) < squared(a1, b2) ? b1 : b2;
  const CVector4& partner2 = squared(a2, b1) < squared(a2, b2) ? b1 : b2;
  const bool firstCloser = squared(a1, partner1) < squared(a2, partner2);
  out = firstCloser ? (a1 + partner1) * 0.5f : (a2 + partner2) * 0.5f;
  return 1;
}

// Writes one or two contacts to out, which needs room for both, and returns their number. The
// first separating direction ends the test with 0 before anything is written.
std::int32_t ContactCylinderCylinder(CPhysWorld& world, CPhysBody* bodyA, CPhysBody* bodyB,
                                     PhysContact* out) {
  const CylinderFrame A = FrameOf(bodyA);
  const CylinderFrame B = FrameOf(bodyB);
  const CVector4 delta = B.p - A.p;
  float c = std::fabs(A.Y().Dot(B.Y()));
  // Rounding can push the cosine of two unit axes past 1, which would make the square root below
  // NaN.
  if (c > 1.0f) c = 1.0f;
  const float sn = std::sqrt(1.0f - c * c);
  const float sA = delta.Dot(A.Y()) > 0.0f ? 1.0f : -1.0f;
  const float sB = delta.Dot(B.Y()) > 0.0f ? 1.0f : -1.0f;

  PhysAxisCandidates axes;
  auto offer = [&](int id, const CVector4& v, float extents) {
    return axes.Offer(id, v, v.Dot(delta), extents);
  };
  // B's reach along A's axis is c * B.h + sn * B.r: just B.h when the axes are parallel, just B.r
  // when they are perpendicular.
  if (!offer(kAxisA, A.Y(), A.h + c * B.h + sn * B.r)) return 0;
  if (!offer(kAxisB, B.Y(), B.h + c * A.h + sn * A.r)) return 0;
  CVector4 sides = A.Y().Cross(B.Y());
  sides.Normalize();
  // Parallel axes have a zero cross product, which Offer passes over, so kSides cannot win for
  // them.
  if (!offer(kSides, sides, A.r + B.r)) return 0;

  // B's rim point on the cap nearer A that faces A, against A's side; then the converse.
  CVector4 rimB{0.0f, 0.0f, 0.0f, 0.0f}, rimA{0.0f, 0.0f, 0.0f, 0.0f};
  // These stay zero until the matching candidate is offered; the switch reads each only when that
  // candidate won.
  CVector4 e{0.0f, 0.0f, 0.0f, 0.0f}, f{0.0f, 0.0f, 0.0f, 0.0f};
  CVector4 towardsB = A.X() * delta.Dot(A.X()) + A.Z() * delta.Dot(A.Z());
  towardsB.Normalize();
  if (RimDirection(B, towardsB, rimB)) {
    e = B.p - rimB * B.r - B.Y() * (sB * B.h);
    const CVector4 v = AcrossAxis(e - A.p, A.Y());
    if (!offer(kRimB, v, A.r + B.Extent(v))) return 0;
  }
  CVector4 towardsA = B.X() * delta.Dot(B.X()) + B.Z() * delta.Dot(B.Z());
  towardsA.Normalize();
  if (RimDirection(A, towardsA, rimA)) {
    f = A.p + rimA * A.r + A.Y() * (sA * A.h);
    const CVector4 v = AcrossAxis(f - B.p, B.Y());
    if (!offer(kRimA, v, B.r + A.Extent(v))) return 0;
  }

  const CVector4 capA = A.p + A.Y() * (sA * A.h);
  const CVector4 capB = B.p - B.Y() * (sB * B.h);
  CVector4 k{0.0f, 0.0f, 0.0f, 0.0f};
  if (SegmentOverlapPoint(A.Y(), capA, A.r, B.Y(), capB, B.r, k)) {
    CVector4 v = RimTangent(A, k, capA).Cross(RimTangent(B, k, capB));
    v.Normalize();
    if (!offer(kCapEdges, v, A.Extent(v) + B.Extent(v))) return 0;
  }

  const CVector4 n = axes.Normal();
  const float d = axes.Depth();
  CVector4 points[2];
  float depths[2] = {d, d};
  int count = 1;
  switch (axes.winner) {
    case kAxisA:
      if (c > kParallelAxes) {
        // q lies on B's axis, d inside its facing cap and so level with A's cap. With both
        // cylinders upright, radii and half heights 1, A at the origin and B at (1, 1.9, 0): d =
        // 0.1, q = (1, 1, 0), w = (-1, 0, 0), and the points (0, 1, 0) and (1, 1, 0) span the
        // overlap.
        const CVector4 q = B.p - B.Y() * (sB * (B.h - d));
        CVector4 w = capA - q;
        // Nearly coaxial caps leave no dependable direction between their centres, so A's x axis
        // is taken.
        if (w.Dot(w) < 0.1f) w = A.X();
        w.Normalize();
        points[0] = q + w * B.r;
        points[1] = capA - w * A.r;
        depths[1] = d * c;
        count = 2;
      } else {
        // B.Y() drops out in the projection, leaving the direction of -n across B's axis: the side
        // of B's rim deepest in A.
        const CVector4 u = AcrossAxis(B.Y() - n, B.Y());
        points[0] = B.p + u * B.r - B.Y() * (sB * B.h);
      }
      break;
    case kAxisB:
      if (c > kParallelAxes) {
        const CVector4 q = A.p + A.Y() * (sA * (A.h - d));
        CVector4 w = q - capB;
        if (w.Dot(w) < 0.01f) w = B.X();
        w.Normalize();
        points[0] = capB + w * A.r;
        points[1] = q - w * B.r;
        count = 2;
      } else {
        const CVector4 u = AcrossAxis(A.Y() - n, A.Y());
        points[0] = A.p - u * A.r + A.Y() * (delta.Dot(A.Y()) >= 0.0f ? A.h : -A.h);
      }
      break;
    case kSides: {
      // Both lines run along the sides, shifted by each radius towards the other body; the contact
      // lies midway between their closest points.
      const CVector4 lineA = A.p + n * A.r + A.Y() * A.h;
      const CVector4 lineB = B.p - n * B.r + B.Y() * B.h;
      float alpha, beta;
      ClosestLineParams(lineA, A.Y(), lineB, B.Y(), alpha, beta);
      points[0] = (lineA + A.Y() * alpha + lineB + B.Y() * beta) * 0.5f;
      break;
    }
    case kRimB:
      points[0] = e;
      break;
    case kRimA:
      points[0] = f;
      break;
    default:
      points[0] = k;
      break;
  }

  for (int i = 0; i < count; ++i) {
    // A contact's normal runs from body 1 to body 2, and n runs from A to B, so passing B as body
    // 1 requires -n.
    world.WriteContact(out[i], points[i], -n, depths[i], bodyB, bodyA);
  }
  return count;
}
