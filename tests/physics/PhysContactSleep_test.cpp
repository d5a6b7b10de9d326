/*
 * Checks two things about contacts: how a new contact is finished from the materials of its two
 * bodies (friction bounds, restitution, pair callback), and how a change in contact count ends a
 * body's candidacy for sleep. The contact tests place two overlapping spheres in a new world for
 * each case and run a single full collision pass. The sleep test skips collision: it hangs a
 * hand-made pair link on a body, sets the link's contact count and calls the integrator directly.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"
#include "physics/ShapeTestWorld.h"

namespace physics_test {
namespace {

// Two touching unit spheres of mass 2 along x, without gravity; left moves at leftSpeed.
struct SpherePair {
  // The centres are 1.5 apart and the radii add up to 2, so the spheres overlap by 0.5 and give
  // one contact. One descriptor serves both, so whatever is not set again before the second call
  // is the same for left and right.
  SpherePair(ShapeTestWorld& scene, std::int32_t leftMaterial, std::int32_t rightMaterial,
             float leftSpeed) {
    PhysBodyDesc desc;
    desc.flags = 0;
    desc.position.Set(10.0f, 10.0f, 10.0f, 0.0f);
    desc.velocity.Set(leftSpeed, 0.0f, 0.0f, 0.0f);
    desc.material = leftMaterial;
    left = scene.World().CreateSphere(1.0f, &desc);
    desc.position.x = 11.5f;
    desc.velocity.Zero();
    desc.material = rightMaterial;
    right = scene.World().CreateSphere(1.0f, &desc);
  }
  CPhysSphere* left;
  CPhysSphere* right;
};

void FullCollide(CPhysWorld& world) {
  // Moves the mark for new contacts to the current end of the contact array before the pass adds
  // to it.
  world.m_firstNewContact = world.m_contactCount;
  world.Collide(true);
}

TEST(PhysContactFinishing, FrictionBoundsFollowBothMaterials) {
  // Three rules in order: FLT_MAX on either side makes the bound FLT_MAX, otherwise a zero on
  // either side makes it zero, and otherwise the two values are added, 0.5 + 1.0 = 1.5.
  const struct { float friction1, friction2, bound; } cases[] = {
      {FLT_MAX, 0.0f, FLT_MAX},  // unbounded wins over no friction
      {0.0f, 0.5f, 0.0f},
      {0.5f, 1.0f, 1.5f},
  };
  for (const auto& c : cases) {
    ShapeTestWorld scene;
    CPhysWorld& world = scene.World();
    SpherePair pair(scene, world.CreateMaterial(c.friction1, 0.0f, 0.0f, nullptr),
                    world.CreateMaterial(c.friction2, 0.0f, 0.0f, nullptr), 0.0f);
    FullCollide(world);
    ASSERT_EQ(world.m_contactCount, 1u);
    const PhysContact& contact = world.m_pContacts[0];
    // Row 0 is the normal and may only push, from 0 up to FLT_MAX. Rows 1 and 2 are friction,
    // bounded alike in both directions, and row 3 is held at zero.
    const float lo[4] = {0.0f, -c.bound, -c.bound, 0.0f};
    const float hi[4] = {FLT_MAX, c.bound, c.bound, 0.0f};
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(contact.lo[row], lo[row]) << c.friction1 << " " << c.friction2 << " " << row;
      EXPECT_EQ(contact.hi[row], hi[row]) << c.friction1 << " " << c.friction2 << " " << row;
    }
  }
}

// The relative x velocity of the pair when the callback runs.
float g_separationAtCallback;
// The callback below captures nothing, so it reaches the pair through this pointer, which must be
// set before the collision pass runs. The pair lives for one case only.
SpherePair* g_pair;

TEST(PhysContactFinishing, RestitutionIsCappedAndOnlyApproachingBodiesAreRepelled) {
  // The approaching pair starts at a separation speed of -1. The impulse adds 1.9 / 1.0001, which
  // gives about 0.8998; without the cap, e = 1.3 would give about 1.2998. The separating pair
  // starts at +1 and must stay there.
  const struct { float leftSpeed, separationAfter; } cases[] = {
      {1.0f, 1.9f / 1.0001f - 1.0f},  // e = 0.6 + 0.7 capped at 0.9
      {-1.0f, 1.0f},                  // already separating: no normal impulse
  };
  for (const auto& c : cases) {
    ShapeTestWorld scene;
    CPhysWorld& world = scene.World();
    const std::int32_t a = world.CreateMaterial(1.0f, 0.0f, 0.6f, nullptr);
    const std::int32_t b = world.CreateMaterial(1.0f, 0.0f, 0.7f, nullptr);
    SpherePair pair(scene, a, b, c.leftSpeed);
    g_pair = &pair;
    // Both expected separations are far from zero, so a callback that never ran would show up in
    // the last comparison.
    g_separationAtCallback = 0.0f;
    world.SetPairCallback(a, b, [](PhysContact*) {
      g_separationAtCallback = g_pair->right->m_velocity.x - g_pair->left->m_velocity.x;
    });
    FullCollide(world);
    ASSERT_EQ(world.m_contactCount, 1u);
    EXPECT_FLOAT_EQ(std::fabs(world.m_pContacts[0].normalSpeed), 1.0f);
    const float separation = pair.right->m_velocity.x - pair.left->m_velocity.x;
    EXPECT_NEAR(separation, c.separationAfter, 1e-6f) << c.leftSpeed;
    EXPECT_EQ(g_separationAtCallback, separation) << "the callback sees the impulse applied";
  }
}

// A resting candidate leaves candidacy only when its contact count really changes: any
// change up to 15 contacts, a drift of more than two above; after ten candidacies never.
TEST(PhysSleepCandidacy, ContactCountChangesEndCandidacy) {
  // Twenty contacts may become 18 or 22 but not 23, while with three a single extra one is enough.
  // The same step from 3 to 4 is ignored once ten candidacies have been counted.
  const struct { std::uint32_t atRest, now; std::uint16_t candidacies; bool stays; } cases[] = {
      {3, 3, 0, true},   {3, 4, 0, false},  {20, 22, 0, true},
      {20, 23, 0, false}, {20, 18, 0, true}, {3, 4, 10, true},
  };
  ShapeTestWorld scene;
  CPhysWorld& world = scene.World();
  // Nothing steps the world here, so the time step the integrator works with is set by hand.
  world.m_dt = 0.01f;
  PhysBodyDesc desc;
  desc.flags = PHYS_CAN_SLEEP;
  desc.sleepTime = 0.0f;
  desc.position.Set(10.0f, 10.0f, 10.0f, 0.0f);
  CPhysSphere* body = world.CreateSphere(1.0f, &desc);
  desc.position.x = 30.0f;
  CPhysSphere* neighbour = world.CreateSphere(1.0f, &desc);
  auto* link = new PhysPairLink{nullptr, nullptr, nullptr, nullptr, 0, body, neighbour};
  // The same link heads the lists of both bodies, so setting its contactCount below changes what
  // the body counts.
  body->m_pPairLinks = neighbour->m_pPairLinks = link;
  body->SetPosition(10.0f, 10.0f, 10.0f, 1.0f);

  for (const auto& c : cases) {
    // One body serves all cases, so the flag and the counter left by the previous case are reset
    // first.
    body->m_flags &= ~PHYS_SLEEP_CANDIDATE;
    body->m_candidateCount = c.candidacies;
    link->contactCount = c.atRest;
    // With a sleep time of zero the first call already makes the body a candidate and records its
    // contacts at rest; the second call, after the count has changed, decides whether it stays
    // one.
    body->IntegrateRigidBody();
    ASSERT_TRUE(body->m_flags & PHYS_SLEEP_CANDIDATE);
    if (c.candidacies == 0) {
      EXPECT_EQ(body->m_contactsAtRest, c.atRest);
    }
    link->contactCount = c.now;
    body->IntegrateRigidBody();
    EXPECT_EQ((body->m_flags & PHYS_SLEEP_CANDIDATE) != 0, c.stays) << c.atRest << "->" << c.now;
    // The count last seen is updated in every case, even where candidacy goes on.
    EXPECT_EQ(body->m_contactsSeen, c.now);
  }
}

}  // namespace
}  // namespace physics_test
