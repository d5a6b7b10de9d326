// Compound bodies in whole scenes: falling as one, resting, struck by the ball, and glued
// again as their parts are destroyed, with the invariant checker after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics/ScenarioSteps.h"

namespace physics_test {
namespace {

// The pose of every member in the frame of its root, as it was when recorded.
class RelativePoses {
 public:
  explicit RelativePoses(CPhysBody* root) : m_root(root) {
    CPtrArrayEx members(10, 10);
    root->CollectDescendants(members);
    for (std::uint16_t i = 0; i < members.m_nCount; ++i) {
      auto* member = static_cast<CPhysBody*>(members.m_ppItems[i]);
      m_recorded.push_back({member, Offset(*member), Turn(*member)});
    }
  }

  std::size_t Members() const { return m_recorded.size(); }

  // The largest drift of any member's offset or relative rotation since recording.
  float Drift() const {
    float drift = 0.0f;
    for (const Recorded& r : m_recorded) {
      drift = std::max(drift, Offset(*r.member).Distance(r.offset));
      const CMatrix4 turn = Turn(*r.member);
      for (int row = 0; row < 3; ++row) {
        drift = std::max(drift, turn.Row(row).Distance(r.turn.Row(row)));
      }
    }
    return drift;
  }

 private:
  struct Recorded {
    CPhysBody* member;
    CVector4 offset;
    CMatrix4 turn;
  };

  CVector4 Offset(const CPhysBody& member) const {
    return m_root->m_pMatrix->InverseTransformNormal(*member.m_pPosition - *m_root->m_pPosition);
  }
  CMatrix4 Turn(const CPhysBody& member) const {
    return member.m_pMatrix->Multiply(m_root->m_pMatrix->InverseRotation());
  }

  CPhysBody* m_root;
  std::vector<Recorded> m_recorded;
};

CPhysBody* Glue(GameLikeWorld& scene, const std::vector<CPhysBody*>& bodies) {
  CPtrArrayEx list(10, 10);
  for (CPhysBody* body : bodies) list.Add(body);
  return scene.World().MakeCompound(list);
}

// Steps for the given time, the relative poses below the root held to 1e-4 all the way.
void StepKeepingShape(GameLikeWorld& scene, CPhysBody* root, float seconds) {
  const RelativePoses poses(root);
  ASSERT_GT(poses.Members(), 0u);
  for (int i = 0; i < StepsFor(seconds); ++i) {
    StepChecked(scene);
    ASSERT_LT(poses.Drift(), 1e-4f) << "after step " << scene.StepsTaken();
  }
}

float Spread(const std::vector<CPhysSphere*>& parts) {
  float lo = parts[0]->m_pPosition->y, hi = lo;
  for (const CPhysSphere* part : parts) {
    lo = std::min(lo, part->m_pPosition->y);
    hi = std::max(hi, part->m_pPosition->y);
  }
  return hi - lo;
}

// A level triangle of three spheres dropped from y = 30: the compound's large inertia lets
// it rock for a long time after landing, so the scene follows the shape, not the sleep.
TEST(PhysCompoundScenario, ThreeSpheresFallAsOneAndGlueAgainAsPartsAreDestroyed) {
  SteppedClock clock;
  GameLikeWorld scene;
  CPhysSphere* a = scene.AddBrickSphere(74.0f, 30.0f, 90.0f, 3.0f, false);
  CPhysSphere* b = scene.AddBrickSphere(80.0f, 30.0f, 90.0f, 3.0f, false);
  CPhysSphere* c = scene.AddBrickSphere(77.0f, 30.0f, 95.0f, 3.0f, false);
  CPhysBody* root = Glue(scene, {a, b, c});
  ASSERT_EQ(root, c) << "nearest the centre of the box of positions";
  for (int i = 0; i < StepsFor(1.0f); ++i) {
    StepChecked(scene);
    ASSERT_EQ(Spread({a, b, c}), 0.0f) << "falling level, as one";
  }
  EXPECT_LT(c->m_pPosition->y, 15.0f);
  StepKeepingShape(scene, root, 5.0f);

  // A member goes: the other two glue again under a new group, around the first of the two
  // at equal distances, and go on as the compound moved.
  const std::int32_t group = root->m_group;
  const CVector4 velocity = root->m_velocity;
  b->Destroy();
  EXPECT_TRUE(a->m_flags & PHYS_COMPOUND_ROOT);
  EXPECT_EQ(c->m_pRoot, a);
  EXPECT_NE(a->m_group, group);
  EXPECT_EQ(a->m_velocity.Distance(velocity), 0.0f);
  StepKeepingShape(scene, a, 5.0f);
  EXPECT_EQ(scene.World().m_pBodies.m_nCount, 8) << "the flush removed the destroyed member";

  // Then the new root goes: the last part is a plain body again and settles by itself.
  a->Destroy();
  EXPECT_EQ(c->m_flags & PHYS_COMPOUND, 0u);
  StepChecked(scene, StepsFor(5.0f));
  EXPECT_NEAR(c->m_pPosition->y, 3.0f, scene.World().m_penetrationSlop + 0.05f);
}

// Placed on the ground as the level loader leaves a compound, it sleeps at its first
// contacts; destroying a member wakes the rest, destroying a root wakes its parts.
TEST(PhysCompoundScenario, ASettledCompoundSleepsAndWakesWhenAPartGoes) {
  SteppedClock clock;
  GameLikeWorld scene;
  std::vector<CPhysSphere*> parts;
  for (int i = 0; i < 5; ++i) {
    parts.push_back(scene.AddBrickSphere(60.0f + 5.0f * i, 2.95f, 80.0f + (i % 2), 3.0f, false));
  }
  CPhysBody* root = Glue(scene, {parts.begin(), parts.end()});
  ASSERT_EQ(root, parts[2]);
  root->m_pIntegrator = &CPhysBody::IntegrateSettling;
  for (int i = 0; i < StepsFor(1.0f) && !root->m_asleep; ++i) StepChecked(scene);
  ASSERT_TRUE(root->m_asleep);
  for (CPhysSphere* part : parts) EXPECT_TRUE(part->m_asleep);
  StepKeepingShape(scene, root, 3.0f);
  for (CPhysSphere* part : parts) EXPECT_TRUE(part->m_asleep);

  parts[0]->Destroy();
  for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_FALSE(parts[i]->m_asleep);
  CPhysBody* rest = parts[1]->m_pRoot ? parts[1]->m_pRoot : parts[1];
  EXPECT_EQ(parts[4]->m_pRoot ? parts[4]->m_pRoot : parts[4], rest);
  StepKeepingShape(scene, rest, 3.0f);
  rest->Destroy();
  StepChecked(scene, StepsFor(3.0f));
  for (CPhysSphere* part : parts) {
    if (part == rest || part == parts[0]) continue;
    EXPECT_NEAR(part->m_pPosition->y, 3.0f, 0.5f) << "stays on the ground";
  }
}

// A compound tumbling onto the ground at an angle keeps its shape while it turns.
TEST(PhysCompoundScenario, ATurningCompoundKeepsItsShape) {
  SteppedClock clock;
  GameLikeWorld scene;
  std::vector<CPhysBody*> parts;
  for (int i = 0; i < 5; ++i) {
    parts.push_back(scene.AddBrickSphere(60.0f + 5.0f * i, 20.0f + 2.0f * i, 80.0f + i, 2.5f,
                                         false));
  }
  CPhysBody* root = Glue(scene, parts);
  root->m_angularVelocity.Set(0.4f, 0.0f, 0.9f, 0.0f);
  StepKeepingShape(scene, root, 10.0f);
}

// Four bricks end to end dropped from y = 30: root at x 77, 71 its child, 83 its child and
// 89 the child of 83. Destroying the member 83 leaves 89 plain and glues 71 and 77 again;
// destroying the root leaves 71 plain and glues 83 and 89 again.
TEST(PhysCompoundScenario, BoxesFallAsOneAndGlueAgainAfterAMemberOrTheRootGoes) {
  const struct {
    const char* what;
    int destroyed;
    int plain;
    int newRoot;
    int newMember;
  } cases[] = {{"member", 2, 3, 0, 1}, {"root", 1, 0, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedClock clock;
    GameLikeWorld scene;
    std::vector<CPhysBox*> boxes;
    for (int i = 0; i < 4; ++i) {
      boxes.push_back(scene.AddBrickBox(71.0f + 6.0f * i, 30.0f, 90.0f, 6.0f, 3.0f, 3.0f));
    }
    CPhysBody* root = Glue(scene, {boxes.begin(), boxes.end()});
    ASSERT_EQ(root, boxes[1]);
    ASSERT_EQ(boxes[3]->m_pParent, boxes[2]);
    StepKeepingShape(scene, root, 3.0f);
    for (CPhysBox* box : boxes) {
      EXPECT_NEAR(box->m_pPosition->y, 1.5f, 0.5f) << "landed";
    }

    const std::int32_t group = root->m_group;
    boxes[c.destroyed]->Destroy();
    CPhysBox* plain = boxes[c.plain];
    CPhysBox* newRoot = boxes[c.newRoot];
    EXPECT_EQ(plain->m_flags & PHYS_COMPOUND, 0u);
    EXPECT_TRUE(newRoot->m_flags & PHYS_COMPOUND_ROOT);
    EXPECT_EQ(boxes[c.newMember]->m_pRoot, newRoot);
    EXPECT_NE(newRoot->m_group, group);
    EXPECT_NE(plain->m_group, group);
    EXPECT_NE(plain->m_group, newRoot->m_group);
    StepKeepingShape(scene, newRoot, 3.0f);
    EXPECT_NEAR(plain->m_pPosition->y, 1.5f, 0.5f) << "the plain part rests by itself";
  }
}

// Clear destroys the parts one after another, each destruction splitting what is left.
TEST(PhysCompoundScenario, ClearTakesCompoundsApartPartByPart) {
  SteppedClock clock;
  GameLikeWorld scene;
  std::vector<CPhysBody*> parts;
  for (int i = 0; i < 9; ++i) {
    parts.push_back(scene.AddBrickSphere(60.0f + 4.0f * (i % 3), 10.0f + 4.0f * (i / 3), 80.0f,
                                         2.0f, false));
  }
  Glue(scene, parts);
  StepChecked(scene, 20);
  scene.World().Clear();
  EXPECT_EQ(scene.World().m_pBodies.m_nCount, 5);
  scene.AddBrickSphere(50.0f, 10.0f, 50.0f, 3.0f, false);
  StepChecked(scene, 20);
}

TEST(PhysCompoundScenario, TheBallStrikingAMemberReachesTheCallbackAsTheRoot) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.RecordPair(kBall, kStone, true);
  CPhysSphere* front = scene.AddBrickSphere(100.0f, 3.0f, 84.0f, 3.0f, false);
  CPhysSphere* middle = scene.AddBrickSphere(100.0f, 3.0f, 90.0f, 3.0f, false);
  CPhysSphere* back = scene.AddBrickSphere(100.0f, 3.0f, 96.0f, 3.0f, false);
  ASSERT_EQ(Glue(scene, {front, middle, back}), middle);
  middle->m_pIntegrator = &CPhysBody::IntegrateSettling;  // as the level loader leaves it
  scene.AddBall(60.0f, 84.0f, 1.0f, 0.0f, 60.0f);
  StepChecked(scene, StepsFor(2.0f));
  ASSERT_FALSE(scene.Callbacks().empty());
  for (const CallbackRecord& r : scene.Callbacks()) {
    const bool rootIsBody1 = r.body1 == middle;
    EXPECT_TRUE(rootIsBody1 || r.body2 == middle);
    EXPECT_EQ(rootIsBody1 ? r.member1 : r.member2, front);
    EXPECT_EQ(rootIsBody1 ? r.member2 : r.member1, nullptr);
  }
}

// A trigger action hands a compound a collision group of its own through its root: the
// root takes the group with its members, so the overlapping parts never meet each other.
TEST(PhysCompoundScenario, ARegroupedCompoundNeverCollidesWithItself) {
  SteppedClock clock;
  GameLikeWorld scene;
  CPhysSphere* a = scene.AddBrickSphere(74.0f, 30.0f, 90.0f, 3.0f, false);
  CPhysSphere* b = scene.AddBrickSphere(78.0f, 30.0f, 90.0f, 3.0f, false);
  CPhysSphere* c = scene.AddBrickSphere(82.0f, 30.0f, 90.0f, 3.0f, false);
  CPhysBody* root = Glue(scene, {a, b, c});
  ASSERT_EQ(root, b);
  root->SetGroupRecursive(8000000);
  for (CPhysSphere* part : {a, b, c}) EXPECT_EQ(part->m_group, 8000000);
  const auto isPart = [&](const CPhysBody* body) { return body == a || body == b || body == c; };
  int groundContacts = 0;
  for (int i = 0; i < StepsFor(3.0f); ++i) {
    StepChecked(scene);
    const CPhysWorld& world = scene.World();
    for (std::uint32_t k = 0; k < world.m_contactCount; ++k) {
      const PhysContact& contact = world.m_pContacts[k];
      const CPhysBody* body1 = contact.pMember1 ? contact.pMember1 : contact.pBody1;
      const CPhysBody* body2 = contact.pMember2 ? contact.pMember2 : contact.pBody2;
      ASSERT_FALSE(isPart(body1) && isPart(body2)) << "after step " << scene.StepsTaken();
      groundContacts += isPart(body1) != isPart(body2);
    }
  }
  EXPECT_GT(groundContacts, 0) << "the compound reached the ground";
}

}  // namespace
}  // namespace physics_test
