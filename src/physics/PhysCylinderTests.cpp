// Cylinder against plane and cylinder against sphere.
#include "physics/PhysCylinderTests.h"

#include <cmath>
#include <initializer_list>

#include "physics/PhysCylinder.h"
#include "physics/PhysCylinderAxes.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

// Orientation bands of the cylinder-plane test, by |axis . normal|.
constexpr float kUpright = 0.9991f;
constexpr float kLying = 0.0001f;
constexpr float kNearUpright = 0.5f;

}  // namespace

// The angle between the axis and the plane normal picks the candidate points: four when upright,
// two when lying, one to three when tilted. A first point at depth 0 still makes a contact.
std::int32_t ContactCylinderPlane(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* plane,
                                  PhysContact* out) {
  const auto& shape = *static_cast<CPhysCylinder*>(cylinder);
  const CVector4& n = static_cast<CPhysPlane*>(plane)->m_plane;
  const CMatrix4& frame = *cylinder->m_pMatrix;
  const CVector4& p = *cylinder->m_pPosition;
  const CVector4& x = frame.Row(0);
  const CVector4& y = frame.Row(1);
  const CVector4& z = frame.Row(2);
  const float r = shape.m_radius;
  const float h = shape.m_halfHeight;
  const std::int32_t maximum = world.m_maxContactsPerTest;

  std::int32_t written = 0;
  // True means the maximum is reached and nothing more may be written; the equality test needs a
  // maximum of at least 1.
  auto write = [&](const CVector4& point, float depth) {
    world.WriteContact(out[written++], point, n, depth, plane, cylinder);
    return written == maximum;
  };

  const float cosine = y.Dot(n);
  // With a positive cosine the axis points away from the plane, so the near cap lies at -h along
  // it.
  const float s = cosine >= 0.0f ? 1.0f : -1.0f;
  const float a = std::fabs(cosine);
  if (a > kUpright) {
    // The cap facing the plane: its four quarter points, all at the cap centre's depth.
    const CVector4 cap = p - y * (s * h);
    const float depth = n.w - n.Dot(cap);
    if (depth < 0.0f) return 0;
    for (const CVector4& rim : {x * r, x * -r, z * r, z * -r}) {
      if (write(cap + rim, depth)) break;
    }
    return written;
  }
  if (a < kLying) {
    // Both ends of the lowest side line, at the depth of the first.
    const CVector4 q1 = p - n * r + y * h;
    const float depth = n.w - n.Dot(q1);
    if (depth < 0.0f) return 0;
    if (!write(q1, depth)) write(q1 - y * shape.m_height, depth);
    return written;
  }
  // Tilted: the deepest rim point, then points that must lie strictly below the plane.
  const CVector4 u = AcrossAxis(y - n, y);
  const CVector4 q1 = p + u * r - y * (s * h);
  const float depth1 = n.w - n.Dot(q1);
  if (depth1 < 0.0f) return 0;
  if (write(q1, depth1)) return written;
  if (a > kNearUpright) {
    // n lies in the plane of u and y, so w runs level with the contact plane: q2 and the rim point
    // opposite it are equally deep, and depth2 serves both.
    const CVector4 w = u.Cross(y);
    const CVector4 q2 = p + w * r - y * (s * h);
    const float depth2 = n.w - n.Dot(q2);
    if (depth2 <= 0.0f) return written;
    if (!write(q2, depth2)) write(q2 - w * (2.0f * r), depth2);
    return written;
  }
  const CVector4 q2 = q1 + y * (s * h);
  const float depth2 = n.w - n.Dot(q2);
  if (depth2 > 0.0f) write(q2, depth2);
  return written;
}

std::int32_t ContactSphereCylinder(CPhysWorld& world, CPhysBody* cylinder, CPhysBody* sphere,
                                   PhysContact* out) {
  const auto& shape = *static_cast<CPhysCylinder*>(cylinder);
  const float rs = static_cast<CPhysSphere*>(sphere)->m_radius;
  const CMatrix4& frame = *cylinder->m_pMatrix;
  const CVector4& p = *cylinder->m_pPosition;
  const CVector4& s = *sphere->m_pPosition;
  const CVector4& y = frame.Row(1);
  const float rc = shape.m_radius;
  const float h = shape.m_halfHeight;
  const CVector4 delta = s - p;
  const float along = delta.Dot(y);

  PhysAxisCandidates axes;
  if (!axes.Offer(0, y, along, rs + h)) return 0;
  const CVector4 across = AcrossAxis(delta, y);
  if (!axes.Offer(1, across, across.Dot(delta), rs + rc)) return 0;
  // The rim point on the sphere's side of the axis and of the centre; the line from it to the
  // sphere's centre supplies the last axis.
  const CVector4 rim = p + across * rc + y * (along > 0.0f ? h : -h);
  CVector4 fromRim = s - rim;
  fromRim.Normalize();
  // This axis rules out spheres beyond the rim that overlap on both earlier axes. With rc 1, h 2
  // and rs 2.5, a centre 3 across and 4 along passes with 4 < 4.5 and 3 < 3.5, but here 4.95
  // exceeds 2.12 + 2.5.
  if (!axes.Offer(2, fromRim, fromRim.Dot(delta), CylinderExtent(frame, rc, h, fromRim) + rs)) {
    return 0;
  }

  const CVector4 normal = axes.Normal();
  // Body 1 is the sphere and delta runs towards it, so the normal is negated to point at the
  // cylinder.
  world.WriteContact(*out, s - normal * rs, -normal, axes.Depth(), sphere, cylinder);
  return 1;
}
