// The whole-world consistency check every scenario runs after every step: finite motion,
// unit quaternions, sound contacts, contact ids and pair links that agree in both bodies,
// and on a full pass every touching pair of different groups tested exactly once, counted
// against a brute-force search over the positions the pass saw (exact for planes and spheres,
// bounded above and below for the other shapes).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysCylinder.h"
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

// Whether the engine's tests find contact between the two: exactly for planes and spheres;
// for other shapes from the spheres inscribed in and drawn around them, and Maybe between.
enum class Contact { kNo, kYes, kMaybe };

struct Reach {
  float inner;  // every point this close to the position is inside the shape
  float outer;  // no point of the shape is farther away
};

inline Reach ReachOf(const CPhysBody& body) {
  switch (body.m_type) {
    case kShapeSphere: {
      const float r = static_cast<const CPhysSphere&>(body).m_radius;
      return {r, r};
    }
    case kShapeBox: {
      const CVector4& h = static_cast<const CPhysBox&>(body).m_halfExtents;
      return {std::min(h.x, std::min(h.y, h.z)), h.Length()};
    }
    case kShapeCylinder: {
      const auto& cylinder = static_cast<const CPhysCylinder&>(body);
      return {std::min(cylinder.m_radius, cylinder.m_halfHeight),
              std::sqrt(cylinder.m_radius * cylinder.m_radius +
                        cylinder.m_halfHeight * cylinder.m_halfHeight)};
    }
    default:
      return {0.0f, body.m_boundingRadius > 0.0f ? body.m_boundingRadius
                                                 : std::numeric_limits<float>::infinity()};
  }
}

inline Contact Touching(const BodyState& a, const BodyState& b) {
  const BodyState* shape = &a;
  const BodyState* other = &b;
  if (a.body->m_type == kShapePlane) std::swap(shape, other);
  const Reach reach = ReachOf(*shape->body);
  const bool exact = shape->body->m_type == kShapeSphere &&
                     (other->body->m_type == kShapePlane || other->body->m_type == kShapeSphere);
  float gap;  // from the shape's position to the other body's surface or position
  float sum;  // the reach that closes the gap
  float innerSum;
  if (other->body->m_type == kShapePlane) {
    const CVector4& n = static_cast<CPhysPlane*>(other->body)->m_plane;
    gap = n.Dot(shape->position) - n.w;
    sum = reach.outer;
    innerSum = reach.inner;
  } else {
    const Reach otherReach = ReachOf(*other->body);
    gap = (shape->position - other->position).Length();
    sum = reach.outer + otherReach.outer;
    innerSum = reach.inner + otherReach.inner;
    if (exact && gap == 0.0f) return Contact::kYes;
  }
  if (exact) return gap < sum ? Contact::kYes : Contact::kNo;
  // Margins keep float noise at the borders out of the sure answers.
  if (gap > sum + 1e-3f) return Contact::kNo;
  if (gap < innerSum - 1e-3f) return Contact::kYes;
  return Contact::kMaybe;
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
      EXPECT_NE(link->pBody1, link->pBody2) << body->m_name;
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

inline CPhysBody* RootOf(CPhysBody* body) { return body->m_pRoot ? body->m_pRoot : body; }

// After a full pass: every pair with an awake body that the pass found touching (at the
// positions before the step) carries exactly one link, and no other pair carries one. Links
// join compound roots, so the pairs are counted per pair of roots.
inline void ExpectFullPassTestedEachPairOnce(const WorldSnapshot& before) {
  struct Range {
    std::uint32_t sure = 0;
    std::uint32_t possible = 0;
  };
  std::map<std::pair<CPhysBody*, CPhysBody*>, Range> expected;
  for (std::size_t i = 0; i < before.bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < before.bodies.size(); ++j) {
      const BodyState& a = before.bodies[i];
      const BodyState& b = before.bodies[j];
      if (!a.awake && !b.awake) continue;
      if (a.body->m_group == b.body->m_group) continue;
      CPhysBody* rootA = RootOf(a.body);
      CPhysBody* rootB = RootOf(b.body);
      if (rootB < rootA) std::swap(rootA, rootB);
      const Contact contact = Touching(a, b);
      Range& range = expected[{rootA, rootB}];
      range.sure += contact == Contact::kYes ? 1 : 0;
      range.possible += contact == Contact::kNo ? 0 : 1;
    }
  }
  for (const auto& [roots, range] : expected) {
    const std::uint32_t links = LinksBetween(roots.first, roots.second);
    EXPECT_GE(links, range.sure) << roots.first->m_name << " and " << roots.second->m_name;
    EXPECT_LE(links, range.possible) << roots.first->m_name << " and " << roots.second->m_name;
  }
}

// Every compound is a tree below its root: members name the root, share its group and its
// world centre, are reached from it exactly once, and no body has more than eight children.
inline void ExpectCompoundsSound(const CPhysWorld& world) {
  std::map<const CPhysBody*, std::uint32_t> membersOf;
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    const CPhysBody* body = BodyAt(world, i);
    SCOPED_TRACE(body->m_name);
    ASSERT_LE(body->m_childCount, kPhysMaxChildren);
    for (std::uint32_t c = 0; c < body->m_childCount; ++c) {
      EXPECT_EQ(body->m_pChildren[c]->m_pParent, body);
    }
    if (!(body->m_flags & PHYS_COMPOUND)) continue;
    if (!(body->m_flags & PHYS_COMPOUND_MEMBER)) {
      EXPECT_TRUE(body->m_flags & PHYS_COMPOUND_ROOT);
      EXPECT_EQ(body->m_pRoot, nullptr);
      EXPECT_EQ(body->m_pParent, nullptr);
      continue;
    }
    const CPhysBody* root = body->m_pRoot;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_flags & (PHYS_COMPOUND | PHYS_COMPOUND_ROOT | PHYS_COMPOUND_MEMBER),
              PHYS_COMPOUND | PHYS_COMPOUND_ROOT);
    EXPECT_FALSE(body->m_flags & PHYS_COMPOUND_ROOT);
    EXPECT_EQ(body->m_group, root->m_group);
    EXPECT_EQ(body->m_pWorldCentre, root->m_pWorldCentre);
    ++membersOf[root];
  }
  for (const auto& [root, members] : membersOf) {
    CPtrArrayEx descendants(100, 100);
    root->CollectDescendants(descendants);
    std::set<const void*> distinct(descendants.m_ppItems,
                                   descendants.m_ppItems + descendants.m_nCount);
    EXPECT_EQ(descendants.m_nCount, members) << root->m_name;
    EXPECT_EQ(distinct.size(), members) << root->m_name;
    for (const void* d : distinct) {
      EXPECT_EQ(static_cast<const CPhysBody*>(d)->m_pRoot, root) << root->m_name;
    }
  }
}

inline void ExpectWorldInvariants(const CPhysWorld& world, const WorldSnapshot& before) {
  ExpectBodiesSound(world);
  ExpectContactsSound(world);
  ExpectPairLinksSound(world);
  ExpectCompoundsSound(world);
  if (before.fullPass) ExpectFullPassTestedEachPairOnce(before);
}

}  // namespace physics_test
