// Contact tests of spheres against spheres and planes, and the registration every pair test
// performs for each record it writes.
#include <cmath>

#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

void CPhysWorld::RegisterContact(PhysContact* contact) {
  CPtrArrayEx& ids2 = contact->pBody2->m_pContactIds;
  CPtrArrayEx& ids1 = contact->pBody1->m_pContactIds;
  contact->idIndex2 = ids2.m_nCount;
  contact->idIndex1 = ids1.m_nCount;
  auto* id = new std::uint32_t(m_contactCount);
  ids2.Add(id);
  ids1.Add(id);
  ++m_contactCount;
}

std::int32_t CPhysWorld::ContactSphereSphere(CPhysBody* a, CPhysBody* b, PhysContact* out) {
  const float ra = static_cast<CPhysSphere*>(a)->m_radius;
  const float rb = static_cast<CPhysSphere*>(b)->m_radius;
  const CVector4& pa = *a->m_pPosition;
  const CVector4 delta = pa - *b->m_pPosition;
  const float dist = delta.Length();
  const float reach = ra + rb;
  if (dist != 0.0f && dist >= reach) return 0;
  if (dist != 0.0f) {
    out->normal = delta * (1.0f / dist);
    out->depth = reach - dist;
    out->point = pa + out->normal * ((rb - ra - dist) / 2.0f);
  } else {
    out->normal.Set(0.0f, 1.0f, 0.0f, 0.0f);
    out->depth = reach;
    out->point = pa;
  }
  out->pBody1 = b;
  out->pBody2 = a;
  RegisterContact(out);
  return 1;
}

std::int32_t CPhysWorld::ContactSpherePlane(CPhysBody* sphere, CPhysBody* plane,
                                            PhysContact* out) {
  const float r = static_cast<CPhysSphere*>(sphere)->m_radius;
  const CVector4& n = static_cast<CPhysPlane*>(plane)->m_plane;
  const CVector4& p = *sphere->m_pPosition;
  const float depth = n.w - n.Dot(p) + r;
  if (depth <= 0.0f) return 0;
  out->point = p - n * r;
  out->normal = n;
  out->depth = depth;
  out->pBody1 = plane;
  out->pBody2 = sphere;
  RegisterContact(out);
  return 1;
}
