// The contact record the pair tests write, the collision pass finishes and the solver
// consumes, and the link that joins two touching bodies.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

class CPhysBody;
class CPhysWorld;

// Solver rows: 0 along the normal, 1 and 2 along the two tangents. Blocks of a row: body 2
// linear, body 2 angular, body 1 linear, body 1 angular.
enum PhysContactBlock { kBody2Linear = 0, kBody2Angular = 1, kBody1Linear = 2, kBody1Angular = 3 };

struct PhysContact {
  // Builds the three rows for this step from the bodies' current motion.
  void Prepare(const CPhysWorld& world);
  // One projected Gauss-Seidel pass over the three rows.
  void Relax();

  float lo[4];
  float hi[4];
  CVector4 jacobian[3][4];         // scaled by the row's effective mass after Prepare
  CVector4 invMassJacobian[3][4];  // blocks times inverse mass or inertia, unscaled
  CVector4 rhs;
  CVector4 cfm;
  CVector4 bias;
  CVector4 tangent1;
  CVector4 tangent2;
  CVector4 impulse;
  CVector4 point;
  CVector4 normal;  // unit, from body 1 towards body 2
  float depth;
  float normalSpeed;
  CPhysBody* pBody1;
  CPhysBody* pBody2;
  CPhysBody* pMember1;  // the compound member pBody1 replaced, or null
  CPhysBody* pMember2;
  std::uint32_t idIndex2;  // this contact's entry in body 2's contact-id list
  std::uint32_t idIndex1;
};

// One per pair test that wrote contacts; sits in both bodies' link lists at once.
struct PhysPairLink {
  PhysPairLink* pPrev1;
  PhysPairLink* pPrev2;
  PhysPairLink* pNext1;
  PhysPairLink* pNext2;
  std::uint32_t contactCount;
  CPhysBody* pBody1;
  CPhysBody* pBody2;

  // The next link in body's list, and the other body of the link.
  PhysPairLink* NextFor(const CPhysBody* body) const { return body == pBody1 ? pNext1 : pNext2; }
  CPhysBody* Neighbour(const CPhysBody* body) const { return body == pBody1 ? pBody2 : pBody1; }
};
