// The last stage of the collision pass: each new contact gets a usable normal, the bounds of
// its friction rows, its compound roots, on full passes an immediate restitution and
// tangential impulse, and then the material-pair callback through which the game learns of it.
#include <algorithm>
#include <cfloat>

#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"

namespace {

constexpr float kMaxImpulseCoefficient = 0.9f;
constexpr float kImpulseSoftening = 0.0001f;

void RepairNormal(PhysContact& c) {
  if (c.normal.x == 0.0f && c.normal.y == 0.0f && c.normal.z == 0.0f) c.normal.y = 1.0f;
}

void SetBounds(PhysContact& c, float friction2, float friction1) {
  float bound;
  if (friction2 == FLT_MAX || friction1 == FLT_MAX) {
    bound = FLT_MAX;
  } else if (friction2 == 0.0f || friction1 == 0.0f) {
    bound = 0.0f;
  } else {
    bound = friction1 + friction2;
  }
  c.lo[0] = 0.0f;
  c.lo[1] = c.lo[2] = -bound;
  c.lo[3] = 0.0f;
  c.hi[0] = FLT_MAX;
  c.hi[1] = c.hi[2] = bound;
  c.hi[3] = 0.0f;
}

void SetBoundsFromBodies(PhysContact& c) {
  SetBounds(c, c.pBody2->m_pMaterial->m_friction, c.pBody1->m_pMaterial->m_friction);
}

void ReplaceByRoots(PhysContact& c) {
  c.pMember2 = nullptr;
  c.pMember1 = nullptr;
  if (CPhysBody* root = c.pBody2->m_pRoot) {
    c.pMember2 = c.pBody2;
    c.pBody2 = root;
  }
  if (CPhysBody* root = c.pBody1->m_pRoot) {
    c.pMember1 = c.pBody1;
    c.pBody1 = root;
  }
}

CVector4 LeverArm(const CVector4& point, const CPhysBody& body) {
  if (!body.m_pWorldCentre) return {0.0f, 0.0f, 0.0f, 0.0f};
  return point - *body.m_pWorldCentre;
}

// Along direction u: the impulse magnitude that cancels the velocity change dv, shared by
// both bodies as their inverse masses and inertias allow.
float ImpulseAlong(const CVector4& u, float speed, const CPhysBody& b1, const CPhysBody& b2,
                   const CVector4& r1, const CVector4& r2) {
  const CVector4 a1 = r1.Cross(u);
  const CVector4 a2 = r2.Cross(u);
  const float denominator = u.Dot((a1 * b1.m_invInertia).Cross(r1)) +
                            u.Dot((a2 * b2.m_invInertia).Cross(r2)) + b1.m_invMass +
                            b2.m_invMass + kImpulseSoftening;
  return -speed / denominator;
}

void ApplyImpulse(CPhysBody& b1, CPhysBody& b2, const CVector4& r1, const CVector4& r2,
                  const CVector4& u, float j) {
  b2.m_velocity += u * (b2.m_invMass * j);
  b2.m_angularVelocity += r2.Cross(u) * (b2.m_invInertia * j);
  b1.m_velocity -= u * (b1.m_invMass * j);
  b1.m_angularVelocity -= r1.Cross(u) * (b1.m_invInertia * j);
}

void ApplyImmediateImpulses(PhysContact& c) {
  CPhysBody& b1 = *c.pBody1;
  CPhysBody& b2 = *c.pBody2;
  float e = b1.m_pMaterial->m_restitution + b2.m_pMaterial->m_restitution;
  float t = b1.m_pMaterial->m_tangential + b2.m_pMaterial->m_tangential;
  if (e <= 0.0f && t <= 0.0f) return;
  e = std::min(e, kMaxImpulseCoefficient);
  t = std::min(t, kMaxImpulseCoefficient);
  const CVector4 r1 = LeverArm(c.point, b1);
  const CVector4 r2 = LeverArm(c.point, b2);
  const CVector4 dv =
      (b2.m_velocity + b2.m_angularVelocity.Cross(r2)) - (b1.m_velocity + b1.m_angularVelocity.Cross(r1));
  const CVector4& n = c.normal;
  const float vn = dv.Dot(n);
  c.normalSpeed = vn;

  const float j = ImpulseAlong(n, (1.0f + e) * vn, b1, b2, r1, r2);
  if (j >= 0.0f) ApplyImpulse(b1, b2, r1, r2, n, j);

  CVector4 tangent = dv - n * vn;
  tangent.Normalize();
  const CVector4 u = tangent * -t;
  const float jt = ImpulseAlong(u, u.Dot(dv), b1, b2, r1, r2);
  ApplyImpulse(b1, b2, r1, r2, u, jt);
}

}  // namespace

void CPhysWorld::FinishContacts(std::uint32_t from, bool full) {
  // Callbacks may not add contacts, but the count is read afresh after each one all the same.
  for (std::uint32_t i = from; i < m_contactCount; ++i) {
    PhysContact& c = m_pContacts[i];
    if (full) {
      RepairNormal(c);
      SetBoundsFromBodies(c);
      ReplaceByRoots(c);
      ApplyImmediateImpulses(c);
    } else {
      ReplaceByRoots(c);
      RepairNormal(c);
      SetBoundsFromBodies(c);
    }
    if (PhysPairCallback callback =
            PairCallback(c.pBody2->m_pMaterial->m_index, c.pBody1->m_pMaterial->m_index)) {
      callback(&c);
    }
  }
}
