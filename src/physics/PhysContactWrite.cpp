// The one way every pair test writes a contact it has found.
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysWorld.h"

void CPhysWorld::WriteContact(PhysContact& out, const CVector4& point, const CVector4& normal,
                              float depth, CPhysBody* body1, CPhysBody* body2) {
  out.point = point;
  out.normal = normal;
  out.depth = depth;
  out.pBody1 = body1;
  out.pBody2 = body2;
  CPtrArrayEx& ids2 = body2->m_pContactIds;
  CPtrArrayEx& ids1 = body1->m_pContactIds;
  // Both indexes are read before the Adds, while each count still names the slot the new id will
  // take.
  out.idIndex2 = ids2.m_nCount;
  out.idIndex1 = ids1.m_nCount;
  // Both lists share this one allocation, and its value is the count before the increment.
  auto* id = new std::uint32_t(m_contactCount);
  ids2.Add(id);
  ids1.Add(id);
  ++m_contactCount;
}
