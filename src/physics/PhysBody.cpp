#include "physics/PhysBody.h"

#include <cstring>

#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"

namespace {

std::uint32_t* IdAt(const CPtrArrayEx& ids, std::uint32_t index) {
  return static_cast<std::uint32_t*>(ids.m_ppItems[index]);
}

// Moves the last entry into the hole at index.
void RemoveSwapAt(CPtrArrayEx& list, std::uint32_t index) {
  list.m_ppItems[index] = list.m_ppItems[list.m_nCount - 1];
  --list.m_nCount;
  --list.m_nLastIndex;
}

// Shifts the tail down over the entry at index, keeping the order.
void RemoveShiftAt(CPtrArrayEx& list, std::uint32_t index) {
  std::memmove(list.m_ppItems + index, list.m_ppItems + index + 1,
               (list.m_nCount - index - 1) * sizeof(void*));
  --list.m_nCount;
  --list.m_nLastIndex;
}

// The contact-id lists belong to the bodies the test was given, not to compound roots.
void RestoreMembers(PhysContact& contact) {
  if (contact.pMember1) contact.pBody1 = contact.pMember1;
  if (contact.pMember2) contact.pBody2 = contact.pMember2;
}

// Takes the link out of the neighbour's list (the other list is being discarded whole).
void UnlinkFromNeighbour(PhysPairLink* link, CPhysBody* neighbour) {
  const bool first = link->pBody1 == neighbour;
  PhysPairLink* const prev = first ? link->pPrev1 : link->pPrev2;
  PhysPairLink* const next = first ? link->pNext1 : link->pNext2;
  if (!prev) {
    neighbour->m_pPairLinks = next;
  } else {
    (prev->pBody1 == neighbour ? prev->pNext1 : prev->pNext2) = next;
  }
  if (next) (next->pBody1 == neighbour ? next->pPrev1 : next->pPrev2) = prev;
}

void CopyName(char (&to)[kPhysBodyNameSize], const char* from) {
  const std::size_t length = strnlen(from, kPhysBodyNameMaxLength);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

}  // namespace

CPhysBody::CPhysBody(PhysBodyDesc* desc) : m_pWorldCentre(&m_ownCentre) {
  m_centreOffset.Zero();
  m_velocity.Zero();
  m_angularVelocity.Zero();
  m_force.Zero();
  m_torque.Zero();
  m_solverLinear.Zero();
  m_solverAngular.Zero();
  m_orientation.Zero();
  m_restPosition.Zero();
  m_ownCentre.Zero();
  m_rootOffset.Zero();
  CMatrix4::SetIdentity(m_localMatrix);
  CMatrix4::SetIdentity(m_ownMatrix);
  m_pMatrix = &m_ownMatrix;
  m_pPosition = &m_pMatrix->Row(3);
  if (!desc) {
    SetMass(0.0f, 0.0f);
    m_mass = m_baseMass = 2.0f;
    m_inertia = m_baseInertia = 300.0f;
    return;
  }
  desc->position.w = 1.0f;
  CopyName(m_name, desc->name);
  m_pOwner = desc->pOwner;
  m_velocity = desc->velocity;
  m_angularVelocity = desc->angularVelocity;
  m_flags = desc->flags;
  m_static = desc->isStatic;
  m_asleep = desc->isAsleep;
  if (desc->group != -1) m_group = desc->group;
  SetMass(desc->mass, desc->inertia);
  m_baseMass = m_mass;
  m_baseInertia = m_inertia;
  if (desc->pMatrix) {
    m_pMatrix = desc->pMatrix;
    MatrixToQuat(m_orientation, *m_pMatrix);
    QuatNormalize(m_orientation);
    QuatToMatrix(*m_pMatrix, m_orientation);
    m_flags |= PHYS_EXTERNAL_MATRIX;
    m_pPosition = &m_pMatrix->Row(3);
  }
  m_pPosition->Set(desc->position.x, desc->position.y, desc->position.z, 1.0f);
  m_sleepTime = desc->sleepTime;
  m_angularRest = desc->angularRest;
  m_positionRest = desc->positionRest;
  m_centreOffset = m_pMatrix->InverseTransformNormal(desc->centreOffset);
  m_ownCentre = *m_pPosition + desc->centreOffset;
  m_ownCentre.w = 1.0f;
}

CPhysBody::~CPhysBody() {
  UnlinkStaticCells();
  m_pOwner = nullptr;
}

void CPhysBody::SetMass(float mass, float inertia) {
  if (mass < 0.0f) mass = 0.0f;
  if (inertia < 0.0f) inertia = 0.0f;
  m_mass = mass;
  m_inertia = inertia;
  m_invMass = mass != 0.0f ? 1.0f / mass : 0.0f;
  m_invInertia = inertia != 0.0f ? 1.0f / inertia : 0.0f;
}

void CPhysBody::SetMaterial(std::int32_t index) {
  CPhysMaterial* material = m_pWorld->GetMaterial(index);
  m_pMaterial = material ? material : m_pWorld->GetMaterial(0);
}

void CPhysBody::SetPosition(float x, float y, float z, float) {
  m_pPosition->Set3(x, y, z);
  m_restPosition = *m_pPosition;
  if (m_static || m_asleep) MovedAtRest();
}

void CPhysBody::SetOrientation(float x, float y, float z) {
  CMatrix4 rotation;
  EulerToMatrix(rotation, x, y, z);
  MatrixToQuat(m_orientation, rotation);
  QuatNormalize(m_orientation);
  QuatToMatrix(*m_pMatrix, m_orientation);
  if (m_static || m_asleep) MovedAtRest();
}

// No pass tests a pair of resting bodies again, so their contacts would go on describing the
// place this body has left: a body asleep on it would sleep on in the air. The sleeping
// bodies it touched wake, and the next full pass finds what holds them now; a sleeping body
// also lets go of its own contacts, and that pass's sleep check wakes it where it now is.
void CPhysBody::MovedAtRest() {
  InsertIntoGridStatic();
  for (PhysPairLink* link = m_pPairLinks; link; link = link->NextFor(this)) {
    CPhysBody* const neighbour = link->Neighbour(this);
    if (neighbour->m_asleep && !neighbour->m_static) neighbour->Wake();
  }
  if (!m_static) RemoveContacts();
}

std::uint32_t CPhysBody::CountContacts() const {
  std::uint32_t count = 0;
  for (const PhysPairLink* link = m_pPairLinks; link; link = link->NextFor(this)) {
    count += link->contactCount;
  }
  return count;
}

void CPhysBody::RemoveContacts() {
  PhysPairLink* link = m_pPairLinks;
  m_pPairLinks = nullptr;
  while (link) {
    PhysPairLink* const next = link->NextFor(this);
    UnlinkFromNeighbour(link, link->Neighbour(this));
    delete link;
    link = next;
  }

  PhysContact* const contacts = m_pWorld->m_pContacts;
  for (std::uint16_t i = 0; i < m_pContactIds.m_nCount; ++i) {
    std::uint32_t* const id = IdAt(m_pContactIds, i);
    const std::uint32_t k = *id;
    PhysContact& contact = contacts[k];
    RestoreMembers(contact);

    // Take the contact's entry out of the other body's list.
    const bool otherIsBody1 = contact.pBody2 == this;
    CPhysBody* const other = otherIsBody1 ? contact.pBody1 : contact.pBody2;
    const std::uint32_t hole = otherIsBody1 ? contact.idIndex1 : contact.idIndex2;
    CPtrArrayEx& otherIds = other->m_pContactIds;
    RemoveSwapAt(otherIds, hole);
    if (hole < otherIds.m_nCount) {
      PhysContact& moved = contacts[*IdAt(otherIds, hole)];
      RestoreMembers(moved);
      (moved.pBody2 == other ? moved.idIndex2 : moved.idIndex1) = hole;
    }

    // Fill the record's slot with the world's last record.
    const std::uint32_t last = m_pWorld->m_contactCount - 1;
    contact = contacts[last];
    RestoreMembers(contact);
    if (k != last) *IdAt(contact.pBody2->m_pContactIds, contact.idIndex2) = k;
    m_pWorld->m_contactCount = last;
    delete id;
  }
  m_pContactIds.m_nCount = 0;
  m_pContactIds.m_nLastIndex = -1;
}

void CPhysBody::RemoveFromWorld() {
  for (PhysPairLink* link = m_pPairLinks; link; link = link->NextFor(this)) {
    link->Neighbour(this)->m_wakeCountdown = 4;
  }
  RemoveContacts();
  CPtrArrayEx& bodies = m_pWorld->m_pBodies;
  RemoveSwapAt(bodies, m_listIndex);
  if (m_listIndex < bodies.m_nCount) {
    static_cast<CPhysBody*>(bodies.m_ppItems[m_listIndex])->m_listIndex = m_listIndex;
  }
  if (m_flags & PHYS_TRACKED) {
    CPtrArrayEx& tracked = m_pWorld->m_pTracked;
    for (std::uint16_t i = 0; i < tracked.m_nCount; ++i) {
      if (tracked.m_ppItems[i] == this) {
        RemoveShiftAt(tracked, i);
        break;
      }
    }
  }
}

void CPhysBody::MakeStatic() {
  m_static = 1;
  m_asleep = 1;
  SetMass(0.0f, 0.0f);
  InsertIntoGridStatic();
  m_pIntegrator = &CPhysBody::IntegrateNone;
}

// Only a body that really leaves its sleep leaves the static lists: a body without
// PHYS_CAN_SLEEP stays asleep, and a static body stays static, so either would otherwise
// stand in no list at all and never collide again.
void CPhysBody::Wake() {
  m_flags &= ~PHYS_FORCE_WAKE;
  if (m_flags & PHYS_CAN_SLEEP) {
    m_timeAsleep = 0.0f;
    m_asleep = 0;
    if (!(m_flags & PHYS_COMPOUND)) {
      m_velocity.Zero();
      m_angularVelocity.Zero();
      m_solverLinear.Zero();
      m_solverAngular.Zero();
    }
    m_restTime = 0.0f;
    m_restPosition = *m_pPosition;
    if (!(m_flags & PHYS_COMPOUND_MEMBER)) m_pIntegrator = &CPhysBody::IntegrateRigidBody;
    if (!m_static) UnlinkStaticCells();
  }
  for (std::uint32_t i = 0; i < m_childCount; ++i) m_pChildren[i]->Wake();
}

void CPhysBody::Destroy() {
  if (m_flags & PHYS_DESTROYED) return;
  m_flags |= PHYS_DESTROYED;
  m_pWorld->m_pDestroyList.Add(this);
  m_pOwner = nullptr;
  if (!(m_flags & PHYS_COMPOUND)) {
    Wake();
  } else {
    if (m_flags & PHYS_COMPOUND_MEMBER) {
      SplitCompoundAtMember();
    } else {
      SplitCompoundAtRoot();
    }
    m_pRoot = nullptr;
    m_pParent = nullptr;
    m_childCount = 0;
    m_flags &= ~PHYS_COMPOUND;
  }
  m_pIntegrator = &CPhysBody::IntegrateNone;
}

// The body too: a compound whose root kept its old group would collide with its own members.
void CPhysBody::SetGroupRecursive(std::int32_t group) {
  m_group = group;
  for (std::uint32_t i = 0; i < m_childCount; ++i) m_pChildren[i]->SetGroupRecursive(group);
}
