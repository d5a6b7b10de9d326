// Compound groups' bodies glued, settling unless their objects are moved from outside; and
// motion groups' bodies: one collision group per motion group, never repeated within a run
// even across levels, and moved from outside the physics.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Path.h"
#include "automats/LevelBodies.h"
#include "physics/GameWorldSetup.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

// Builds levels whose motion groups or compound lists hold objects with sphere bodies, runs
// AssignMotionCollisionGroups or MakeLevelCompounds on them, and reads the outcome from the
// bodies: collision group, root and integrator. The fixture owns the frame, the physics world and
// most of the objects, while the levels get plain pointers. The collision group counter is global
// and runs on from test to test, so the tests compare numbers relative to a value read first.
class LevelBodies : public ::testing::Test {
 protected:
  // A level with `groups` motion groups, each holding `perGroup` objects with bodies.
  std::unique_ptr<CZR_Level> Level(int groups, int perGroup) {
    auto level = std::make_unique<CZR_Level>(&frame);
    for (int g = 0; g < groups; ++g) {
      auto* group = new CZR_MotionGroup;
      CZR_MotionGroup::Init(*group);
      // With perGroup 0 the group is still added to the level but has no objects, which is how the
      // empty-group test gets its groups.
      for (int i = 0; i < perGroup; ++i) group->m_pObjects->Add(ObjectWithBody());
      level->MotionGroups().Add(group);
    }
    return level;
  }

  CZR_GameObject* ObjectWithBody(float x = 0.0f) {
    // The body's owner pointer is taken before the object moves into the vector. It stays valid,
    // as does the pointer returned, because only the unique_ptr moves, also when the vector grows.
    auto object = std::make_unique<CZR_GameObject>(nullptr, nullptr, &frame);
    auto* data = new BodyAutomatData;
    PhysBodyDesc desc;
    desc.position.Set(x, 0.0f, 0.0f, 1.0f);
    desc.pOwner = object.get();
    data->body = world.CreateSphere(1.0f, &desc);
    object->m_pAutomatData = data;
    objects.push_back(std::move(object));
    return objects.back().get();
  }

  CZR_GameMainFrame frame;
  CPhysWorld world{GameWorldDesc()};
  // Declared last so that the objects are destroyed first, while the world and the frame they were
  // made with still exist.
  std::vector<std::unique_ptr<CZR_GameObject>> objects;
};

TEST_F(LevelBodies, EachMotionGroupTakesAGroupNumberNoOtherHas) {
  std::unique_ptr<CZR_Level> first = Level(2, 2);
  AssignMotionCollisionGroups(*first);
  std::unique_ptr<CZR_Level> second = Level(1, 1);
  AssignMotionCollisionGroups(*second);
  const auto group = [](CZR_Level& level, int g, int i) {
    return BodyOfObject(level.MotionGroups().m_ppItems[g]->m_pObjects->m_ppItems[i])->m_group;
  };
  // The first number depends on which tests ran before in the process, so only its lower bound is
  // fixed. From there the first level's two groups take base and base + 1, and the second level
  // goes on with base + 2.
  const std::int32_t base = group(*first, 0, 0);
  EXPECT_GE(base, 8000000);
  EXPECT_EQ(group(*first, 0, 1), base);
  EXPECT_EQ(group(*first, 1, 0), base + 1);
  EXPECT_EQ(group(*first, 1, 1), base + 1);
  EXPECT_EQ(group(*second, 0, 0), base + 2);
  // Covers all five bodies, 2 * 2 of the first level and one of the second.
  for (const auto& object : objects) {
    EXPECT_EQ(BodyOfObject(object.get())->m_pIntegrator, &CPhysBody::IntegrateNone);
  }
}

TEST_F(LevelBodies, ObjectsWithoutABodyAreLeftOutAndEmptyGroupsStillCount) {
  std::unique_ptr<CZR_Level> level = Level(2, 0);
  auto bodiless = std::make_unique<CZR_GameObject>(nullptr, nullptr, &frame);
  level->MotionGroups().m_ppItems[0]->m_pObjects->Add(bodiless.get());
  const std::uint32_t before = GlobalCollisionGroupCounter;
  AssignMotionCollisionGroups(*level);
  // One number for the group whose only object has no body, and one for the group with no objects
  // at all.
  EXPECT_EQ(GlobalCollisionGroupCounter, before + 2);
  EXPECT_EQ(BodyOfObject(bodiless.get()), nullptr);
}

TEST_F(LevelBodies, ACompoundGroupIsGluedAndSettlesUnlessItsObjectsAreMovedFromOutside) {
  CZR_Path path;
  enum class Moved { kNot, kByMotionGroup, kByPath };
  for (const Moved moved : {Moved::kNot, Moved::kByMotionGroup, Moved::kByPath}) {
    SCOPED_TRACE(static_cast<int>(moved));
    auto level = std::make_unique<CZR_Level>(&frame);
    auto* list = new CPtrArray<CZR_GameObject>(10, 10);
    // The bodies' centre is (0 + 10 + 20) / 3 = 10, exactly where the second object stands, so the
    // choice of root is unambiguous.
    for (const float x : {0.0f, 10.0f, 20.0f}) {
      CZR_GameObject* object = ObjectWithBody(x);
      // Zero already counts as belonging to a motion group. The kNot case leaves the field as the
      // new object has it and expects settling bodies.
      if (moved == Moved::kByMotionGroup) object->Block()->motionGroup = 0;
      if (moved == Moved::kByPath) object->m_pPath = &path;
      list->Add(object);
    }
    objects.push_back(std::make_unique<CZR_GameObject>(nullptr, nullptr, &frame));
    list->Add(objects.back().get());  // no body: left out
    level->CompoundLists().Add(list);
    MakeLevelCompounds(*level, world);

    CPhysBody* root = BodyOfObject(list->m_ppItems[1]);  // the one at the centre
    EXPECT_EQ(root->m_pRoot, nullptr);
    const auto none = &CPhysBody::IntegrateNone;
    EXPECT_EQ(root->m_pIntegrator, moved == Moved::kNot ? &CPhysBody::IntegrateSettling : none);
    // Both outer bodies point straight at the root and share its collision group in all three
    // cases; only the integrator depends on whether something outside the physics moves the
    // objects.
    for (const int member : {0, 2}) {
      CPhysBody* body = BodyOfObject(list->m_ppItems[member]);
      EXPECT_EQ(body->m_pRoot, root);
      EXPECT_EQ(body->m_group, root->m_group);
      EXPECT_EQ(body->m_pIntegrator, moved == Moved::kNot ? &CPhysBody::IntegrateCompoundChild : none);
    }
  }
}

}  // namespace
