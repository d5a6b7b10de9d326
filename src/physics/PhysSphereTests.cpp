// Contact tests of spheres against spheres and planes.
#include <cmath>

#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

std::int32_t CPhysWorld::ContactSphereSphere(CPhysBody* a, CPhysBody* b, PhysContact* out) {
  const float ra = static_cast<CPhysSphere*>(a)->m_radius;
  const float rb = static_cast<CPhysSphere*>(b)->m_radius;
  const CVector4& pa = *a->m_pPosition;
  const CVector4 delta = pa - *b->m_pPosition;
  const float dist = delta.Length();
  const float reach = ra + rb;
  // Spheres that just touch give no contact. Coinciding centres always give one, with an upward
  // normal, since there is no direction to normalise.
  if (dist != 0.0f && dist >= reach) return 0;
  if (dist != 0.0f) {
    const CVector4 normal = delta * (1.0f / dist);
    // The point lies midway through the overlap, and the normal runs from b to a. Radii 1 and 2 at
    // distance 2.5 put it 0.75 from a's centre towards b, with depth 0.5.
    WriteContact(*out, pa + normal * ((rb - ra - dist) / 2.0f), normal, reach - dist, b, a);
  } else {
    WriteContact(*out, pa, {0.0f, 1.0f, 0.0f, 0.0f}, reach, b, a);
  }
  return 1;
}

std::int32_t CPhysWorld::ContactSpherePlane(CPhysBody* sphere, CPhysBody* plane,
                                            PhysContact* out) {
  const float r = static_cast<CPhysSphere*>(sphere)->m_radius;
  const CVector4& n = static_cast<CPhysPlane*>(plane)->m_plane;
  const CVector4& p = *sphere->m_pPosition;
  // A radius of 1 at height 0.75 over the plane y = 0 gives depth 0.25. A sphere wholly behind the
  // plane still collides, with a depth above its diameter.
  const float depth = n.w - n.Dot(p) + r;
  if (depth <= 0.0f) return 0;
  WriteContact(*out, p - n * r, n, depth, plane, sphere);
  return 1;
}
