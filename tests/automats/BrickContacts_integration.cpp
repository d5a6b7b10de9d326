// The bricks' contact callbacks on contacts between bodies of the game's physics world:
// who an order contact strikes, the gate that swallows a brick, the crusher's victims, and
// the dust, splinters and sounds of hard impacts by their speed.
#include <gtest/gtest.h>

#include "BrickFixture.h"
#include "Kernel/ZR_MotionGroup.h"
#include "automats/Brick_Automat.h"
#include "automats/ContactCallbacks.h"
#include "physics/PhysContact.h"

namespace brick_test {
namespace {

// Most tests here build a contact by hand and pass it straight to a callback, so speed, point and
// bodies are exact and no world step is needed. One test goes through the world instead, to show
// that the callback is really reached from there.
class BrickContacts : public BrickTest {
 protected:
  // A contact whose second body is a's and whose first is b's.
  static PhysContact Between(CZR_GameObject* a, CZR_GameObject* b, float normalSpeed = 0.0f) {
    // Fields left unset are zero. The body pointers come from the bricks' records, so both bricks
    // must still have their bodies when this is called.
    PhysContact contact{};
    contact.pBody2 = Data(a).body;
    contact.pBody1 = Data(b).body;
    contact.normalSpeed = normalSpeed;
    // The point is fixed wherever the two bricks stand. Its height of 1 matters to the dust height
    // test, which expects the puffs at 5.
    contact.point = {50.0f, 1.0f, 60.0f, 1.0f};
    return contact;
  }

  int Knocks() const {
    // A knock may be any of three sounds, so the counts are summed and a test can expect one knock
    // without knowing which was chosen.
    return Heard(BrickSound::kStoneKnock1) + Heard(static_cast<BrickSound>(34)) + Heard(static_cast<BrickSound>(35));
  }
};

TEST_F(BrickContacts, AMotionGroupsKindSaysWhichSideOfAnOrderContactTakesTheHit) {
  struct Case {
    std::uint32_t kindOfA, kindOfB;
    std::uint16_t hitsOfA, hitsOfB;
  };
  // A hit count of 0 means that side is left alone. With {1, 0, 0, 1}, a's group is of kind 1, so
  // a keeps its 7 and b is set to 1; kind 2 turns the hit back on its own side, and kind 4 hits
  // both. The rows with the group on b mirror this. Kind 3 strikes nobody, so both keep their 7.
  const Case cases[] = {{1, 0, 0, 1}, {2, 0, 1, 0}, {4, 0, 1, 1}, {0, 1, 1, 0}, {0, 2, 0, 1}, {3, 0, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kindOfA << " " << c.kindOfB);
    CZR_GameObject* a = Brick("Ob_Brick.god", {20.0f, 5.0f, 20.0f, 1.0f}, kMaterialOrder);
    CZR_GameObject* b = Brick("Ob_Brick.god", {24.0f, 5.0f, 20.0f, 1.0f});
    CZR_MotionGroup groupA{}, groupB{};
    groupA.m_block.motionKind = c.kindOfA;
    groupB.m_block.motionKind = c.kindOfB;
    // Kind 0 in the table stands for having no group at all, not for a group whose kind is 0.
    if (c.kindOfA) Data(a).motionGroup = &groupA;
    if (c.kindOfB) Data(b).motionGroup = &groupB;
    // Pending hits are set, not added to.
    Data(a).pendingHits = Data(b).pendingHits = 7;
    PhysContact contact = Between(a, b);
    OnOrderHitsBrick(&contact);
    EXPECT_EQ(Data(a).pendingHits, c.hitsOfA == 0 ? 7 : c.hitsOfA);
    EXPECT_EQ(Data(b).pendingHits, c.hitsOfB == 0 ? 7 : c.hitsOfB);
  }
}

// Kind 4 hits both sides when the groups differ, so two zeros here can only come from the shared
// group being noticed before its kind is used.
TEST_F(BrickContacts, BricksOfOneGroupDoNotStrikeEachOther) {
  CZR_GameObject* a = Brick("Ob_Brick.god", {20.0f, 5.0f, 20.0f, 1.0f}, kMaterialOrder);
  CZR_GameObject* b = Brick("Ob_Brick.god", {24.0f, 5.0f, 20.0f, 1.0f}, kMaterialOrder);
  CZR_MotionGroup group{};
  group.m_block.motionKind = 4;
  Data(a).motionGroup = Data(b).motionGroup = &group;
  PhysContact contact = Between(a, b);
  OnOrderHitsBrick(&contact);
  EXPECT_EQ(Data(a).pendingHits, 0);
  EXPECT_EQ(Data(b).pendingHits, 0);
}

// The brick is the contact's second body here, while in the gate test the machine is, so between
// them the tests cover a machine on either side.
TEST_F(BrickContacts, AWorkingMachineStrikesBricksAndPushesCrushableObjectsOutOfPlay) {
  for (const std::uint8_t on : {1, 0}) {
    CZR_GameObject* bore = Brick("Ob_Mashine_Crusher.god", {60.0f, 5.0f, 60.0f, 1.0f}, kMaterialUnDestroy);
    // The flags are assigned, not added, which drops the OBJF_BRICK that the fixture gives every
    // object it makes.
    bore->Block()->flags = OBJF_BODY_MATRIX | OBJF_MACHINERY | OBJF_BORE;
    bore->Block()->switchedOn = on;
    // The clock starts away from zero so that its reset by a working machine can be told from a
    // clock left alone.
    Data(bore).boreClock = 1200.0f;
    CZR_GameObject* brick = Brick("Ob_Brick.god", {64.0f, 5.0f, 60.0f, 1.0f});
    brick->Block()->flags |= OBJF_CRUSHABLE;
    PhysContact contact = Between(brick, bore);
    OnOrderHitsBrick(&contact);
    // The switch value doubles as the expected hits: 1 when the machine is on, 0 when it is off.
    EXPECT_EQ(Data(brick).pendingHits, on);
    EXPECT_EQ(Data(bore).boreClock, on ? 0.0f : 1200.0f);
    // A crushable object goes whether the machine works or not.
    EXPECT_TRUE(Data(brick).outOfPlay);
  }
}

TEST_F(BrickContacts, AGateThatIsOnSwallowsTheBrickTowardsItsCentre) {
  CZR_GameObject* gate = Brick("Ob_Machine_Tel_GateRedEnter.god", {100.0f, 5.0f, 40.0f, 1.0f}, kMaterialUnDestroy);
  gate->Block()->flags = OBJF_BODY_MATRIX | OBJF_MACHINERY | OBJF_GATE;
  CZR_GameObject* brick = Brick("Ob_Brick.god", {100.0f, 5.0f, 44.0f, 1.0f}, kMaterialOrder);
  CZR_MotionGroup group{};
  Data(brick).motionGroup = &group;
  PhysContact contact = Between(gate, brick);
  OnOrderHitsBrick(&contact);
  BrickData& data = Data(brick);
  EXPECT_TRUE(data.leaving);
  EXPECT_TRUE(data.suckedIntoGate);
  // The body is given up at once, but OBJF_BODY_MATRIX stays set below. A destroyed brick loses
  // that flag together with its body.
  EXPECT_EQ(data.body, nullptr);
  EXPECT_EQ(data.motionGroup, nullptr);
  EXPECT_EQ(data.aimTarget.z, 40.0f);
  // The brick stands at z 44 and the gate at z 40, so the offset of -4 becomes a direction of
  // length one, -1.
  EXPECT_FLOAT_EQ(data.leaveDirection.z, -1.0f);
  EXPECT_NE(brick->Block()->flags & OBJF_BODY_MATRIX, 0u);
  // Then it flies in spinning, and shrinks.
  Brick_Automat::OnActive(brick, 100.0f);
  // In 100 ms the brick goes from z 44 to 41, which is 0.03 units per millisecond.
  EXPECT_FLOAT_EQ(brick->m_world.Row(3).z, 41.0f);
  EXPECT_LT(brick->m_scale[0], 1.0f);
}

// Nothing here calls the callback directly, so the hit must come through the world that
// CreateGameWorld set up. The centres are 3.5 apart and the boxes are made with a width of 4, so
// they touch from the start. Three steps still leave one pending hit, because hits are set and not
// added.
TEST_F(BrickContacts, TheGameWorldRunsTheOrderCallbackWhenAGroupMemberTouchesABrick) {
  CZR_GameObject* member = Brick("Ob_Brick.god", {40.0f, 1.0f, 40.0f, 1.0f}, kMaterialOrder);
  CZR_GameObject* brick = Brick("Ob_Brick.god", {43.5f, 1.0f, 40.0f, 1.0f});
  CZR_MotionGroup group{};
  group.m_block.motionKind = 1;
  Data(member).motionGroup = &group;
  for (int i = 0; i < 3; ++i) world_->Step(0.016f);
  EXPECT_EQ(Data(brick).pendingHits, 1);
  EXPECT_EQ(Data(member).pendingHits, 0);
}

TEST_F(BrickContacts, AContactWithABodyThatHasNoOwnerDoesNothing) {
  CZR_GameObject* a = Brick("Ob_Brick.god", {20.0f, 5.0f, 20.0f, 1.0f}, kMaterialOrder);
  CZR_GameObject* b = Brick("Ob_Brick.god", {24.0f, 5.0f, 20.0f, 1.0f});
  CZR_MotionGroup group{};
  group.m_block.motionKind = 1;
  Data(a).motionGroup = &group;
  PhysContact contact = Between(a, b);
  // Destroying a brick clears its body's owner, so a contact can name a body with no object behind
  // it. Without this line, a's group of kind 1 would strike b.
  contact.pBody1->m_pOwner = nullptr;
  OnOrderHitsBrick(&contact);
  EXPECT_EQ(Data(b).pendingHits, 0);
  // This speed is far beyond the -10 at which sounds start, so only the missing owner explains the
  // silence and the unchanged speed.
  contact.normalSpeed = -100.0f;
  OnStoneImpact(&contact);
  EXPECT_EQ(HeardAny(), 0);
  EXPECT_EQ(contact.normalSpeed, -100.0f);
}

TEST_F(BrickContacts, AnImpactSoundsAndRaisesDustByItsSpeed) {
  struct Case {
    float speed;
    bool plant;
    std::int32_t puffsBefore;
    int knocks, crashes;
    int minPuffs, maxPuffs;  // made by the impact
  };
  // Approach speeds are negative and both limits are exclusive: -10 does nothing and -10.5 knocks,
  // -45 still knocks and -45.5 crashes.
  const Case cases[] = {
      {-10.0f, false, 0, 0, 0, 0, 0},    // exactly -10: nothing at all
      {-10.5f, false, 0, 1, 0, 1, 4},    // a knock
      {-45.0f, false, 0, 1, 0, 1, 4},
      {-45.5f, false, 0, 0, 1, 2, 8},    // a crash raises twice the dust
      {-60.0f, true, 0, 0, 0, 1, 4},     // a plant only raises dust
      {-60.0f, false, 30, 0, 0, 0, 0},   // too much dust about: silence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " plant " << c.plant << " puffs " << c.puffsBefore);
    Silence();
    // The count is global and feeds the limit on dust, so each row sets it and checks only the
    // difference made by the impact.
    DustPuffCount = c.puffsBefore;
    CZR_GameObject* a = Brick("Ob_Brick.god", {50.0f, 2.0f, 60.0f, 1.0f});
    if (c.plant) a->Block()->flags |= OBJF_PLANT;
    CZR_GameObject* b = Brick("Ob_Brick.god", {50.0f, 6.0f, 60.0f, 1.0f});
    PhysContact contact = Between(a, b, c.speed);
    OnStoneImpact(&contact);
    EXPECT_EQ(Knocks(), c.knocks);
    EXPECT_EQ(Heard(BrickSound::kStoneCrash), c.crashes);
    const std::int32_t puffs = DustPuffCount - c.puffsBefore;
    EXPECT_GE(puffs, c.minPuffs);
    EXPECT_LE(puffs, c.maxPuffs);
    // A crash doubles a single draw of 1 to 4 puffs, giving 2, 4, 6 or 8. An odd number would mean
    // two separate draws.
    if (c.crashes) {
      EXPECT_EQ(puffs % 2, 0);
    }
    // An impact beyond the limit has its speed cleared even in the row where too much dust keeps
    // it silent.
    EXPECT_EQ(contact.normalSpeed, c.speed < -10.0f ? 0.0f : c.speed);
  }
}

TEST_F(BrickContacts, DustRisesAtTheContactPointNoLowerThanFive) {
  CZR_GameObject* a = Brick("Ob_Brick.god", {50.0f, 2.0f, 60.0f, 1.0f});
  CZR_GameObject* b = Brick("Ob_Brick.god", {50.0f, 6.0f, 60.0f, 1.0f});
  PhysContact contact = Between(a, b, -20.0f);
  OnStoneImpact(&contact);
  int puffs = 0;
  CPtrArray<CZR_GameObject>& objects = session_.Layer(0).Opaque();
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    const ResourceID kind = objects.m_ppItems[i]->Block()->templateId;
    if (kind != Id("Ob_DustFlare.god") && kind != Id("Ob_DustFlare2.god")) continue;
    const CVector4& at = objects.m_ppItems[i]->m_world.Row(3);
    // The contact point lies at height 1, so 5 is the lower bound at work. Sideways, each puff is
    // shifted by up to one unit towards smaller x and z.
    EXPECT_EQ(at.y, 5.0f);
    EXPECT_GE(at.x, 49.0f);
    EXPECT_LE(at.x, 50.0f);
    EXPECT_GE(at.z, 59.0f);
    EXPECT_LE(at.z, 60.0f);
    ++puffs;
  }
  // Comparing with the global count proves that every puff was found in the layer, and the next
  // check keeps the loop from passing with nothing to look at.
  EXPECT_EQ(puffs, DustPuffCount);
  EXPECT_GE(puffs, 1);
}

}  // namespace
}  // namespace brick_test
