// The whole-world consistency check every scenario runs after every step: finite motion,
// unit quaternions, sound contacts, contact ids and pair links that agree in both bodies,
// and on a full pass every touching pair of different groups tested exactly once, counted
// against a brute-force search over the positions the pass saw.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace physics_test {

inline CPhysBody* BodyAt(const CPhysWorld& world, std::uint32_t i) {
  return static_cast<CPhysBody*>(world.m_pBodies.m_ppItems[i]);
}

// What the collision pass of the coming step will see: the bodies and their poses.
struct BodyState {
  CPhysBody* body;
  CVector4 position;
  bool awake;
};
struct WorldSnapshot {
  bool fullPass;
  std::vector<BodyState> bodies;
};

inline WorldSnapshot SnapshotBeforeStep(const CPhysWorld& world) {
  WorldSnapshot s;
  s.fullPass = world.m_stepCounter + 1 > world.m_period;
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyAt(world, i);
    if (body->m_flags & PHYS_DESTROYED) continue;
    s.bodies.push_back({body, *body->m_pPosition, !body->m_static && !body->m_asleep});
  }
  return s;
}

inline bool Finite(const CVector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Whether the engine's tests of planes and spheres find contact between the two.
inline bool Touching(const BodyState& a, const BodyState& b) {
  const BodyState* sphere = &a;
  const BodyState* other = &b;
  if (a.body->m_type == kShapePlane) std::swap(sphere, other);
  if (sphere->body->m_type != kShapeSphere) return false;
  const float r = static_cast<CPhysSphere*>(sphere->body)->m_radius;
  if (other->body->m_type == kShapePlane) {
    const CVector4& n = static_cast<CPhysPlane*>(other->body)->m_plane;
    return n.w - n.Dot(sphere->position) + r > 0.0f;
  }
  const float reach = r + static_cast<CPhysSphere*>(other->body)->m_radius;
  const float dist = (sphere->position - other->position).Length();
  return dist == 0.0f || dist < reach;
}

inline std::uint32_t LinksBetween(const CPhysBody* a, const CPhysBody* b) {
  std::uint32_t count = 0;
  for (const PhysPairLink* link = a->m_pPairLinks; link; link = link->NextFor(a)) {
    if (link->Neighbour(a) == b) ++count;
  }
  return count;
}

inline void ExpectBodiesSound(const CPhysWorld& world) {
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    const CPhysBody* body = BodyAt(world, i);
    SCOPED_TRACE(body->m_name);
    EXPECT_EQ(body->m_listIndex, i);
    EXPECT_TRUE(Finite(*body->m_pPosition) && Finite(body->m_velocity) &&
                Finite(body->m_angularVelocity) && Finite(body->m_orientation));
    const CVector4& q = body->m_orientation;
    const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // A body never integrated keeps the zero quaternion it was built with.
    if (norm != 0.0f) {
      EXPECT_NEAR(norm, 1.0f, 1e-4f);
    }
  }
}

inline void ExpectContactsSound(const CPhysWorld& world) {
  std::uint32_t idEntries = 0;
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    idEntries += BodyAt(world, i)->m_pContactIds.m_nCount;
  }
  EXPECT_EQ(idEntries, 2 * world.m_contactCount);
  for (std::uint32_t k = 0; k < world.m_contactCount; ++k) {
    const PhysContact& c = world.m_pContacts[k];
    EXPECT_NEAR(c.normal.Length(), 1.0f, 1e-4f) << "contact " << k;
    EXPECT_GE(c.depth, 0.0f) << "contact " << k;
    EXPECT_TRUE(Finite(c.point)) << "contact " << k;
    const CPhysBody* owner1 = c.pMember1 ? c.pMember1 : c.pBody1;
    const CPhysBody* owner2 = c.pMember2 ? c.pMember2 : c.pBody2;
    ASSERT_LT(c.idIndex1, owner1->m_pContactIds.m_nCount) << "contact " << k;
    ASSERT_LT(c.idIndex2, owner2->m_pContactIds.m_nCount) << "contact " << k;
    void* id1 = owner1->m_pContactIds.m_ppItems[c.idIndex1];
    void* id2 = owner2->m_pContactIds.m_ppItems[c.idIndex2];
    EXPECT_EQ(id1, id2) << "contact " << k;
    EXPECT_EQ(*static_cast<std::uint32_t*>(id1), k);
  }
}

inline void ExpectPairLinksSound(const CPhysWorld& world) {
  std::uint32_t linkedContacts = 0;
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    const CPhysBody* body = BodyAt(world, i);
    const PhysPairLink* previous = nullptr;
    for (const PhysPairLink* link = body->m_pPairLinks; link; link = link->NextFor(body)) {
      ASSERT_TRUE(link->pBody1 == body || link->pBody2 == body) << body->m_name;
      const PhysPairLink* back = link->pBody1 == body ? link->pPrev1 : link->pPrev2;
      EXPECT_EQ(back, previous) << body->m_name;
      const CPhysBody* neighbour = link->Neighbour(body);
      bool listedThere = false;
      for (const PhysPairLink* l = neighbour->m_pPairLinks; l; l = l->NextFor(neighbour)) {
        listedThere = listedThere || l == link;
      }
      EXPECT_TRUE(listedThere) << body->m_name << " and " << neighbour->m_name;
      // Every link is met twice, once from each body.
      linkedContacts += link->contactCount;
      previous = link;
    }
  }
  EXPECT_EQ(linkedContacts, 2 * world.m_contactCount);
}

// After a full pass: every pair with an awake body that the pass found touching (at the
// positions before the step) carries exactly one link, and no other pair carries one.
inline void ExpectFullPassTestedEachPairOnce(const WorldSnapshot& before) {
  for (std::size_t i = 0; i < before.bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < before.bodies.size(); ++j) {
      const BodyState& a = before.bodies[i];
      const BodyState& b = before.bodies[j];
      if (!a.awake && !b.awake) continue;
      if (a.body->m_group == b.body->m_group) continue;
      const std::uint32_t expected = Touching(a, b) ? 1 : 0;
      EXPECT_EQ(LinksBetween(a.body, b.body), expected) << a.body->m_name << " and "
                                                         << b.body->m_name;
    }
  }
}

inline void ExpectWorldInvariants(const CPhysWorld& world, const WorldSnapshot& before) {
  ExpectBodiesSound(world);
  ExpectContactsSound(world);
  ExpectPairLinksSound(world);
  if (before.fullPass) ExpectFullPassTestedEachPairOnce(before);
}

}  // namespace physics_test
