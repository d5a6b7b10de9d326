// Compound bodies: gluing bodies around a root, the octant tree along which the root moves
// its members, and the split that glues the remaining parts again when one is destroyed.
#include <cfloat>
#include <cstring>

#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"

CPtrArrayEx PhysScratchList{100, 100};

namespace {

constexpr int kOctants = 8;
// The extent a compound of bodies at one point is sized by.
constexpr float kPointCompoundExtent = 10.0f;
constexpr float kCompoundMassPerExtent = 0.02f;
constexpr float kCompoundInertiaPerExtent = 5.0f;

CPhysBody* BodyOf(const CPtrArrayEx& list, std::uint32_t index) {
  return static_cast<CPhysBody*>(list.m_ppItems[index]);
}

void Empty(CPtrArrayEx& list) {
  list.m_nCount = 0;
  list.m_nLastIndex = -1;
}

void RemoveSwapAt(CPtrArrayEx& list, std::uint32_t index) {
  list.m_ppItems[index] = list.m_ppItems[list.m_nCount - 1];
  --list.m_nCount;
  --list.m_nLastIndex;
}

void RemoveFirst(CPtrArrayEx& list) {
  std::memmove(list.m_ppItems, list.m_ppItems + 1, (list.m_nCount - 1) * sizeof(void*));
  --list.m_nCount;
  --list.m_nLastIndex;
}

// Bit 0 for x, 1 for y, 2 for z: set when b lies on the positive side of p or level with it.
int OctantOf(const CVector4& b, const CVector4& p) {
  return (b.x >= p.x ? 1 : 0) | (b.y >= p.y ? 2 : 0) | (b.z >= p.z ? 4 : 0);
}

// The parts of a split compound take the motion of the compound they leave, so that the
// re-glued roots go on as it did, whichever part each new root inherits its motion from
// (members carry the stale velocities they had when they were glued).
void GiveMotion(const CPtrArrayEx& list, const CVector4& velocity, const CVector4& spin) {
  for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
    BodyOf(list, i)->m_velocity = velocity;
    BodyOf(list, i)->m_angularVelocity = spin;
  }
}

}  // namespace

CPhysBody* CPhysWorld::MakeCompound(CPtrArrayEx& bodies) {
  if (bodies.m_nCount == 0) return nullptr;
  const std::int32_t group = m_groupCounter++;
  CVector4 lo{FLT_MAX, FLT_MAX, FLT_MAX, 0.0f};
  CVector4 hi{-FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f};
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(bodies, i);
    body->m_flags |= PHYS_COMPOUND;
    body->m_group = group;
    const CVector4& p = *body->m_pPosition;
    if (p.x < lo.x) lo.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.z < lo.z) lo.z = p.z;
    if (p.x > hi.x) hi.x = p.x;
    if (p.y > hi.y) hi.y = p.y;
    if (p.z > hi.z) hi.z = p.z;
  }
  const CVector4 centre{(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, (lo.z + hi.z) / 2.0f, 0.0f};

  // The nearest body to the centre; the earlier one on equal distances. Starting from the
  // first body keeps a root even when no distance compares (positions that are not numbers).
  std::uint16_t rootIndex = 0;
  float nearest = FLT_MAX;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const float d = BodyOf(bodies, i)->m_pPosition->Distance(centre);
    if (d < nearest) {
      nearest = d;
      rootIndex = i;
    }
  }
  CPhysBody* const root = BodyOf(bodies, rootIndex);
  RemoveSwapAt(bodies, rootIndex);

  root->m_flags |= PHYS_COMPOUND_ROOT;
  if (root->m_flags & PHYS_COMPOUND_MEMBER) {
    // Members do not keep their quaternion up to date.
    MatrixToQuat(root->m_orientation, *root->m_pMatrix);
    QuatNormalize(root->m_orientation);
    root->m_flags &= ~PHYS_COMPOUND_MEMBER;
    root->SetOwnCentre(CVector4{0.0f, 0.0f, 0.0f, 0.0f});
  }
  float extent = hi.x - lo.x;
  if (hi.y - lo.y > extent) extent = hi.y - lo.y;
  if (hi.z - lo.z > extent) extent = hi.z - lo.z;

  root->m_centreOffset = root->m_pMatrix->InverseTransformNormal(centre - *root->m_pPosition);
  *root->m_pWorldCentre = centre;
  root->m_pRoot = nullptr;
  root->m_pParent = nullptr;
  if (bodies.m_nCount > 0) {
    root->m_velocity = BodyOf(bodies, 0)->m_velocity;
    root->m_angularVelocity = BodyOf(bodies, 0)->m_angularVelocity;
  }
  root->m_childCount = 0;
  const bool integrated = root->m_pIntegrator != &CPhysBody::IntegrateNone;
  if (integrated) root->m_pIntegrator = &CPhysBody::IntegrateRigidBody;

  if (bodies.m_nCount == 0) {
    root->SetMass(root->m_baseMass, root->m_baseInertia);
    root->m_flags &= ~(PHYS_COMPOUND_ROOT | PHYS_COMPOUND_MEMBER | PHYS_COMPOUND);
    return root;
  }

  if (extent == 0.0f) extent = kPointCompoundExtent;
  root->m_compoundInertia = kCompoundInertiaPerExtent * extent;
  root->SetMass(kCompoundMassPerExtent * extent, kCompoundInertiaPerExtent * extent);

  const CMatrix4 inverseRootRotation = root->m_pMatrix->InverseRotation();
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    CPhysBody* member = BodyOf(bodies, i);
    member->m_pWorldCentre = root->m_pWorldCentre;
    // A former root keeps no root mark: a member carries the member flag alone.
    member->m_flags = (member->m_flags & ~PHYS_COMPOUND_ROOT) | PHYS_COMPOUND_MEMBER;
    member->m_pRoot = root;
    member->m_rootOffset =
        root->m_pMatrix->InverseTransformNormal(*member->m_pPosition - *root->m_pPosition);
    member->m_localMatrix = member->m_pMatrix->Multiply(inverseRootRotation);
    member->m_childCount = 0;
    if (integrated) member->m_pIntegrator = &CPhysBody::IntegrateCompoundChild;
  }
  BuildCompoundTree(bodies, root);
  return root;
}

void CPhysWorld::BuildCompoundTree(CPtrArrayEx& bodies, CPhysBody* node) {
  node->m_childCount = 0;
  CPtrArrayEx work[kOctants] = {{10, 10}, {10, 10}, {10, 10}, {10, 10},
                                {10, 10}, {10, 10}, {10, 10}, {10, 10}};
  CPhysBody* candidate[kOctants] = {};
  float nearest[kOctants] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX,
                             FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
  const CVector4& p = *node->m_pPosition;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(bodies, i);
    body->m_pParent = node;
    const float d = p.Distance(*body->m_pPosition);
    const int o = OctantOf(*body->m_pPosition, p);
    if (d < nearest[o]) {
      if (candidate[o]) work[o].Add(candidate[o]);
      candidate[o] = body;
      nearest[o] = d;
    } else {
      work[o].Add(body);
    }
  }
  for (int o = 0; o < kOctants; ++o) {
    // A body whose distance does not compare (not a number) never becomes the candidate;
    // the first such body is attached here all the same, the others below it.
    if (!candidate[o] && work[o].m_nCount > 0) {
      candidate[o] = BodyOf(work[o], 0);
      RemoveFirst(work[o]);
    }
    if (!candidate[o]) continue;
    node->m_pChildren[node->m_childCount++] = candidate[o];
    if (work[o].m_nCount > 0) BuildCompoundTree(work[o], candidate[o]);
  }
}

void CPhysBody::SetOwnCentre(const CVector4& centre) {
  m_ownCentre = centre;
  m_pWorldCentre = &m_ownCentre;
}

void CPhysBody::MoveChildrenWith(const CPhysBody& frame) {
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    CPhysBody* child = m_pChildren[i];
    *child->m_pMatrix = child->m_localMatrix.Multiply(*frame.m_pMatrix);
    CVector4& position = *child->m_pPosition;
    position = frame.m_pMatrix->TransformNormal(child->m_rootOffset) + *frame.m_pPosition;
    position.w = 1.0f;
    child->UpdateChildren();
  }
}

void CPhysBody::UpdateChildren() { MoveChildrenWith(m_pRoot ? *m_pRoot : *this); }

void CPhysBody::CollectDescendants(CPtrArrayEx& list) const {
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    list.Add(m_pChildren[i]);
    m_pChildren[i]->CollectDescendants(list);
  }
}

void CPhysBody::SplitCompoundAtMember() {
  CPhysBody* const root = m_pRoot;
  root->Wake();
  if (CPhysBody* parent = m_pParent) {
    for (std::uint32_t i = 0; i < parent->m_childCount; ++i) {
      if (parent->m_pChildren[i] != this) continue;
      parent->m_pChildren[i] = parent->m_pChildren[--parent->m_childCount];
      break;
    }
  }
  SetOwnCentre(*m_pPosition);
  m_flags &= ~(PHYS_COMPOUND | PHYS_COMPOUND_MEMBER);
  // The body's own subtree becomes a compound of its own, then the rest is glued again.
  Empty(PhysScratchList);
  CollectDescendants(PhysScratchList);
  GiveMotion(PhysScratchList, root->m_velocity, root->m_angularVelocity);
  m_pWorld->MakeCompound(PhysScratchList);

  Empty(PhysScratchList);
  root->CollectDescendants(PhysScratchList);
  PhysScratchList.Add(root);
  GiveMotion(PhysScratchList, root->m_velocity, root->m_angularVelocity);
  m_pWorld->MakeCompound(PhysScratchList);
}

void CPhysBody::SplitCompoundAtRoot() {
  Wake();
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    Empty(PhysScratchList);
    PhysScratchList.Add(m_pChildren[i]);
    m_pChildren[i]->CollectDescendants(PhysScratchList);
    GiveMotion(PhysScratchList, m_velocity, m_angularVelocity);
    m_pWorld->MakeCompound(PhysScratchList);
  }
}
