/*
 * Checks how MakeCompound glues bodies into a tree under one root and how Destroy splits that tree
 * again, reading flags, pointers, groups and velocities directly without stepping the world. The
 * fixture makes equal spheres and hands them over in a list; MakeCompound returns the root, from
 * which the tests reach children and members. Positions decide the outcome: distance to the centre
 * of their box picks the root, and octants arrange the children. List order matters too, since the
 * first of several equally near bodies becomes the root. Several tests end with
 * ExpectCompoundsSound, run over the whole world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "physics/GameLikeWorld.h"
#include "physics/PhysInvariants.h"
#include "physics/PhysRotation.h"

namespace physics_test {
namespace {

// Googletest builds a new fixture for each test, so the group counter and the destroy list start
// afresh and can be compared by count.
class PhysCompound : public ::testing::Test {
 protected:
  // Mass 3 and inertia 40 differ from what a glued root is expected to have here (0.2 and 50, for
  // one), so a body that kept its own values can be told from a root.
  CPhysSphere* Sphere(float x, float y, float z) {
    PhysBodyDesc desc;
    desc.position.Set(x, y, z, 0.0f);
    desc.mass = 3.0f;
    desc.inertia = 40.0f;
    desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
    return world.CreateSphere(1.0f, &desc);
  }

  // Glues the bodies through a list of their own, as the level loader does.
  CPhysBody* Glue(const std::vector<CPhysBody*>& bodies) {
    CPtrArrayEx list(10, 10);
    for (CPhysBody* body : bodies) list.Add(body);
    return world.MakeCompound(list);
  }

  // Declared before the world, so it is constructed first and destroyed last.
  SteppedClock clock;
  CPhysWorld world{GameWorldDesc()};
};

TEST_F(PhysCompound, AnEmptyListGivesNullAndOneBodyComesBackPlain) {
  CPtrArrayEx empty(10, 10);
  // Gluing nothing must not use up a group number, hence the counter is compared before and after.
  const std::int32_t groups = world.m_groupCounter;
  EXPECT_EQ(world.MakeCompound(empty), nullptr);
  EXPECT_EQ(world.m_groupCounter, groups);

  CPhysSphere* single = Sphere(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(Glue({single}), single);
  EXPECT_EQ(single->m_flags & (PHYS_COMPOUND | PHYS_COMPOUND_ROOT | PHYS_COMPOUND_MEMBER), 0u);
  // Even a lone body takes a group number of its own: the counter has moved on by one, so the body
  // holds the value just before it. Its mass and inertia stay as described, because the size rule
  // for roots is not applied to it.
  EXPECT_EQ(single->m_group, world.m_groupCounter - 1);
  EXPECT_EQ(single->m_mass, 3.0f);
  EXPECT_EQ(single->m_inertia, 40.0f);
  EXPECT_EQ(single->m_centreOffset.Length(), 0.0f);
}

TEST_F(PhysCompound, ThreeInARowGlueAroundTheMiddleOne) {
  CPhysSphere* left = Sphere(0.0f, 20.0f, 30.0f);
  CPhysSphere* middle = Sphere(5.0f, 20.0f, 30.0f);
  CPhysSphere* right = Sphere(10.0f, 20.0f, 30.0f);
  CPhysBody* root = Glue({left, middle, right});
  ASSERT_EQ(root, middle);
  EXPECT_EQ(root->m_flags & (PHYS_COMPOUND | PHYS_COMPOUND_ROOT | PHYS_COMPOUND_MEMBER),
            PHYS_COMPOUND | PHYS_COMPOUND_ROOT);
  // The members' masses are not added up, which would give 9. The root's mass is 0.02 times the
  // longest side of the box of positions, 10 * 0.02 = 0.2, and its inertia is 250 times that mass,
  // 50.
  EXPECT_FLOAT_EQ(root->m_mass, 0.2f);
  EXPECT_FLOAT_EQ(root->m_inertia, 50.0f);
  EXPECT_FLOAT_EQ(root->m_compoundInertia, 50.0f);
  EXPECT_TRUE(root->m_pIntegrator == &CPhysBody::IntegrateRigidBody);
  // Octant 6 (x below, y and z level) comes before octant 7.
  ASSERT_EQ(root->m_childCount, 2u);
  EXPECT_EQ(root->m_pChildren[0], left);
  EXPECT_EQ(root->m_pChildren[1], right);
  for (CPhysBody* member : {static_cast<CPhysBody*>(left), static_cast<CPhysBody*>(right)}) {
    EXPECT_EQ(member->m_flags & (PHYS_COMPOUND | PHYS_COMPOUND_MEMBER),
              PHYS_COMPOUND | PHYS_COMPOUND_MEMBER);
    EXPECT_EQ(member->m_pRoot, root);
    EXPECT_EQ(member->m_pParent, root);
    EXPECT_EQ(member->m_group, root->m_group);
    // Root and members share one world centre through the same pointer, so a body that leaves the
    // compound needs a centre of its own again.
    EXPECT_EQ(member->m_pWorldCentre, root->m_pWorldCentre);
    EXPECT_TRUE(member->m_pIntegrator == &CPhysBody::IntegrateCompoundChild);
  }
  // The offset runs from root to member: 0 - 5 = -5 along x.
  EXPECT_EQ(left->m_rootOffset.x, -5.0f);
  EXPECT_EQ(left->m_rootOffset.w, 1.0f);
  ExpectCompoundsSound(world);
}

TEST_F(PhysCompound, RootChoiceAndSizeFollowTheBoxOfPositions) {
  // The mass shows which extent was used: 4 * 0.02 = 0.08 and 20 * 0.02 = 0.4. Three bodies at one
  // point have no extent, and 10 stands in for it, giving 0.2 rather than a massless root. In the
  // last case the centre is (10, 0.5, 0.5), and the third body is about 1.2 away from it.
  const struct {
    const char* what;
    std::vector<CVector4> positions;
    std::size_t root;
    float mass;
  } cases[] = {
      {"one point: extent 10", {{7, 7, 7, 0}, {7, 7, 7, 0}, {7, 7, 7, 0}}, 0, 0.2f},
      {"equal distances: the first", {{0, 0, 0, 0}, {4, 0, 0, 0}}, 0, 0.08f},
      {"nearest the centre", {{0, 0, 0, 0}, {20, 1, 0, 0}, {9, 0, 1, 0}}, 2, 0.4f},
  };
  for (const auto& c : cases) {
    std::vector<CPhysBody*> bodies;
    // Shifting all positions by 30 changes neither the extents nor which body is nearest the
    // centre.
    for (const CVector4& p : c.positions) bodies.push_back(Sphere(p.x + 30, p.y + 30, p.z + 30));
    CPhysBody* root = Glue(bodies);
    EXPECT_EQ(root, bodies[c.root]) << c.what;
    EXPECT_FLOAT_EQ(root->m_mass, c.mass) << c.what;
    EXPECT_FLOAT_EQ(root->m_inertia, c.mass * 250.0f) << c.what;
  }
  // The bodies of earlier cases are still in the world, so this covers all three compounds
  // together.
  ExpectCompoundsSound(world);
}

TEST_F(PhysCompound, AnUnintegratedRootLeavesTheMembersTheirIntegrators) {
  CPhysSphere* a = Sphere(0.0f, 20.0f, 30.0f);
  CPhysSphere* b = Sphere(5.0f, 20.0f, 30.0f);
  CPhysSphere* c = Sphere(10.0f, 20.0f, 30.0f);
  // Gluing normally gives members IntegrateCompoundChild. With IntegrateNone on the body that
  // becomes the root, each member must keep what it had: the linear fall set on a, and on c the
  // rigid body integrator it was created with.
  b->m_pIntegrator = &CPhysBody::IntegrateNone;
  a->m_pIntegrator = &CPhysBody::IntegrateLinearFall;
  ASSERT_EQ(Glue({a, b, c}), b);
  EXPECT_TRUE(b->m_pIntegrator == &CPhysBody::IntegrateNone);
  EXPECT_TRUE(a->m_pIntegrator == &CPhysBody::IntegrateLinearFall);
  EXPECT_TRUE(c->m_pIntegrator == &CPhysBody::IntegrateRigidBody);
}

// A 4 x 4 x 4 block: every body in the tree once, each child in an octant of its own.
TEST_F(PhysCompound, TheTreeHoldsEveryBodyOnceWithOneChildPerOctant) {
  std::vector<CPhysBody*> bodies;
  for (int i = 0; i < 64; ++i) {
    // The index is read as three base-4 digits for x, y and z: i = 27 gives 3, 2 and 1, so the
    // body stands at (29, 26, 23).
    bodies.push_back(Sphere(20.0f + 3.0f * (i % 4), 20.0f + 3.0f * (i / 4 % 4),
                            20.0f + 3.0f * (i / 16)));
  }
  CPhysBody* root = Glue(bodies);
  CPtrArrayEx all(100, 100);
  root->CollectDescendants(all);
  // The root does not collect itself, so 64 bodies give 63 descendants.
  EXPECT_EQ(all.m_nCount, 63);
  ExpectCompoundsSound(world);
  for (CPhysBody* body : bodies) {
    std::set<int> octants;
    for (std::uint32_t c = 0; c < body->m_childCount; ++c) {
      const CVector4& p = *body->m_pPosition;
      const CVector4& q = *body->m_pChildren[c]->m_pPosition;
      // One bit per axis, set when the child is level with or above its parent; shifts bind
      // tighter than the ors. Two children in one octant would give the same number, leaving the
      // set smaller than the child count.
      octants.insert((q.x >= p.x) | (q.y >= p.y) << 1 | (q.z >= p.z) << 2);
    }
    EXPECT_EQ(octants.size(), body->m_childCount);
  }
  // Depth first, each body before its children.
  ASSERT_GT(root->m_childCount, 0u);
  EXPECT_EQ(all.m_ppItems[0], root->m_pChildren[0]);
  if (root->m_pChildren[0]->m_childCount > 0) {
    EXPECT_EQ(all.m_ppItems[1], root->m_pChildren[0]->m_pChildren[0]);
  }
}

// Comparisons with NaN are false, so a search by distance or octant could pass over such a body.
// The root must still exist and the other four bodies must all hang below it, with none dropped.
TEST_F(PhysCompound, BodiesAtPositionsThatAreNotNumbersAreStillAttached) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<CPhysBody*> bodies = {Sphere(20.0f, 20.0f, 20.0f), Sphere(nan, 20.0f, 20.0f),
                                    Sphere(24.0f, 20.0f, 20.0f), Sphere(nan, nan, nan),
                                    Sphere(20.0f, nan, 22.0f)};
  CPhysBody* root = Glue(bodies);
  ASSERT_NE(root, nullptr);
  CPtrArrayEx all(10, 10);
  root->CollectDescendants(all);
  EXPECT_EQ(all.m_nCount, 4);
  for (CPhysBody* body : bodies) {
    EXPECT_TRUE(body == root || body->m_pRoot == root);
  }
}

TEST_F(PhysCompound, MembersFollowTheRootsPoseRigidly) {
  CPhysSphere* a = Sphere(20.0f, 20.0f, 20.0f);
  CPhysSphere* b = Sphere(24.0f, 20.0f, 20.0f);
  CPhysSphere* c = Sphere(28.0f, 23.0f, 21.0f);
  CPhysBody* root = Glue({a, b, c});
  ASSERT_EQ(root, b);
  CMatrix4 turn;
  EulerToMatrix(turn, 0.3f, 1.1f, -0.4f);
  // The pose is written straight into the root's matrix and position, so the members stay where
  // they were until UpdateChildren carries the new pose down to them.
  for (int r = 0; r < 3; ++r) root->m_pMatrix->Row(r) = turn.Row(r);
  root->m_pPosition->Set(50.0f, 60.0f, 70.0f, 1.0f);
  root->UpdateChildren();
  for (CPhysSphere* member : {a, c}) {
    const CVector4 expected = turn.TransformNormal(member->m_rootOffset) + *root->m_pPosition;
    EXPECT_NEAR(member->m_pPosition->Distance(expected), 0.0f, 1e-5f);
    EXPECT_EQ(member->m_pPosition->w, 1.0f);
    // The members were unrotated, so they now carry the root's rotation.
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(member->m_pMatrix->Row(r).Distance(turn.Row(r)), 0.0f, 1e-6f);
    }
  }
  // The starting offset from a to c, (28, 23, 21) - (20, 20, 20). A rigid move keeps its length,
  // whatever the rotation.
  const CVector4 offset{8.0f, 3.0f, 1.0f, 0.0f};
  EXPECT_NEAR(a->m_pPosition->Distance(*c->m_pPosition), offset.Length(), 1e-5f);
}

TEST_F(PhysCompound, DestroyingAMemberRegluesTheRestAndItsOwnSubtree) {
  // x = 20 and 22 lie in one octant of the root at 24: 22 is the child, 20 its child.
  CPhysSphere* far = Sphere(20.0f, 20.0f, 20.0f);
  CPhysSphere* near = Sphere(22.0f, 20.0f, 20.0f);
  CPhysSphere* root = Sphere(24.0f, 20.0f, 20.0f);
  CPhysSphere* r1 = Sphere(26.0f, 20.0f, 20.0f);
  CPhysSphere* r2 = Sphere(28.0f, 20.0f, 20.0f);
  CPhysSphere* below = Sphere(24.0f, 14.0f, 20.0f);
  // The centre is (24, 17, 20), with root and below both 3 away from it; root wins only because it
  // comes earlier in this list.
  ASSERT_EQ(Glue({far, near, root, r1, r2, below}), root);
  ASSERT_EQ(near->m_pParent, root);
  ASSERT_EQ(far->m_pParent, near);
  // below lies in octant 5 (x and z level, y lower), ahead of near in 6 and r1 in 7, so it is the
  // first child.
  ASSERT_EQ(root->m_pChildren[0], below);
  const std::int32_t oldGroup = root->m_group;
  root->m_velocity.Set(0.0f, -7.0f, 0.0f, 0.0f);
  below->m_velocity.Set(3.0f, 0.0f, 0.0f, 0.0f);  // a member's stale velocity from before gluing

  near->Destroy();
  EXPECT_EQ(near->m_flags & (PHYS_COMPOUND | PHYS_COMPOUND_MEMBER), 0u);
  EXPECT_EQ(near->m_pRoot, nullptr);
  EXPECT_EQ(near->m_pParent, nullptr);
  EXPECT_EQ(near->m_childCount, 0u);
  EXPECT_TRUE(near->m_pIntegrator == &CPhysBody::IntegrateNone);
  // The destroyed member gets its own world centre back, placed at its own position, since the
  // shared one stays with the compound.
  EXPECT_NE(near->m_pWorldCentre, root->m_pWorldCentre);
  EXPECT_EQ(near->m_pWorldCentre->Distance(*near->m_pPosition), 0.0f);

  // The subtree of one body comes back plain; the other four glue around r1, the nearest to
  // their centre (26, 17, 20), which inherits the motion of the list's first body, below.
  EXPECT_EQ(far->m_flags & PHYS_COMPOUND, 0u);
  EXPECT_TRUE(far->m_pIntegrator == &CPhysBody::IntegrateRigidBody);
  EXPECT_NE(far->m_group, oldGroup);
  EXPECT_TRUE(r1->m_flags & PHYS_COMPOUND_ROOT);
  EXPECT_EQ(root->m_pRoot, r1);
  EXPECT_EQ(r2->m_pRoot, r1);
  EXPECT_EQ(below->m_pRoot, r1);
  // The old group must not live on: the larger part and the single body far each get a new number,
  // and the two numbers differ.
  EXPECT_EQ(root->m_group, r1->m_group);
  EXPECT_NE(r1->m_group, oldGroup);
  EXPECT_NE(r1->m_group, far->m_group);
  // Both parts go on with the compound's motion, not a member's stale one.
  EXPECT_EQ(r1->m_velocity.y, -7.0f);
  EXPECT_EQ(r1->m_velocity.x, 0.0f);
  EXPECT_EQ(far->m_velocity.y, -7.0f);
  ExpectCompoundsSound(world);
}

TEST_F(PhysCompound, DestroyingTheRootLeavesEachSubtreeMovingAsTheRootDid) {
  CPhysSphere* far = Sphere(20.0f, 20.0f, 20.0f);
  CPhysSphere* near = Sphere(22.0f, 20.0f, 20.0f);
  CPhysSphere* root = Sphere(24.0f, 20.0f, 20.0f);
  CPhysSphere* right = Sphere(28.0f, 20.0f, 20.0f);
  // near and right become children of root, and far hangs below near. Destroying the root
  // therefore leaves two parts: near with far, and right alone.
  ASSERT_EQ(Glue({far, near, root, right}), root);
  root->m_velocity.Set(1.0f, -9.0f, 0.0f, 0.0f);
  root->m_angularVelocity.Set(0.0f, 0.5f, 0.0f, 0.0f);

  root->Destroy();
  EXPECT_EQ(root->m_flags & PHYS_COMPOUND, 0u);
  EXPECT_EQ(root->m_childCount, 0u);
  EXPECT_TRUE(root->m_pIntegrator == &CPhysBody::IntegrateNone);
  EXPECT_EQ(right->m_flags & PHYS_COMPOUND, 0u);
  // near and far glue again; near is first at an equal distance and becomes the root, with
  // the destroyed root's motion rather than far's.
  EXPECT_TRUE(near->m_flags & PHYS_COMPOUND_ROOT);
  EXPECT_EQ(far->m_pRoot, near);
  EXPECT_NE(near->m_group, right->m_group);
  for (CPhysSphere* part : {near, right}) {
    // The destroyed root is only queued on the destroy list at this point, so its velocities can
    // still be read for the comparison.
    EXPECT_EQ(part->m_velocity.Distance(root->m_velocity), 0.0f);
    EXPECT_EQ(part->m_angularVelocity.Distance(root->m_angularVelocity), 0.0f);
    EXPECT_TRUE(part->m_pIntegrator == &CPhysBody::IntegrateRigidBody);
  }
  ExpectCompoundsSound(world);
  root->Destroy();  // a second call changes nothing
  EXPECT_EQ(world.m_pDestroyList.m_nCount, 1);
}

}  // namespace
}  // namespace physics_test
