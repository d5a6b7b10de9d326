// The game's trigger actions on bricks and machines of a physics world, run by triggers
// built in memory and evaluated frame by frame as the frame pass does.
#include "automats/TriggerActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BrickFixture.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Trigger.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"

namespace brick_test {
namespace {

// One parameter as the trigger server leaves it bound: an object, or a value in its cell.
struct Arg {
  // Copied into the parameter for objects and values alike, so an object may carry a code as well.
  std::uint32_t code = 0;
  CZR_GameObject* object = nullptr;
  // Kept apart from the pointer so that Object(nullptr) still makes an object parameter, one that
  // names nothing, and not a value.
  bool isObject = false;
  // Starts zeroed; Code() leaves it so, since its number travels in the code field.
  TriggerCell cell{};
};
Arg Object(CZR_GameObject* object, std::uint32_t code = 0) { return {code, object, true, {}}; }
Arg Code(std::uint32_t code) { return {code, nullptr, false, {}}; }
// Sets the float member of the cell, while Integer() sets the integer one. A handler reads the
// member it expects, so a test must choose the matching helper.
Arg Number(float value) {
  Arg arg;
  arg.cell.number = value;
  return arg;
}
Arg Integer(std::int32_t value) {
  Arg arg;
  arg.cell.integer = value;
  return arg;
}

// Builds by hand one condition or action with its parameters already bound. The action and the
// value cells belong to the element, while objects are only pointed at and must outlive it.
TriggerElement Element(TriggerHandler handler, std::vector<Arg> args) {
  TriggerElement element;
  element.action = std::make_unique<CZR_EventAction>();
  element.action->m_handler = handler;
  // Only the number of parameters is set here; the bound values go into element.params below.
  element.action->m_params.resize(args.size());
  for (const Arg& arg : args) {
    TriggerParam param;
    param.code = arg.code;
    if (arg.isObject) {
      param.value = arg.object;
      param.object = true;
    } else {
      // The value gets a cell of its own on the heap. Its address stays the same when the
      // parameter is moved into the vector, whereas a pointer to arg.cell would dangle as soon as
      // this function returned. Handlers may also write to it, as the timer does with its running
      // time.
      param.cell = std::make_unique<TriggerCell>(arg.cell);
      param.value = param.cell.get();
    }
    element.params.push_back(std::move(param));
  }
  return element;
}

class TriggerActions : public BrickTest {
 protected:
  TriggerActions() : server_(&frame(), GameTriggerActions()) {}
  // This body runs before level_ is destroyed, so the frame is not left pointing at a dead level.
  ~TriggerActions() override { frame().m_pLevel = nullptr; }

  // Makes a trigger that is active from the start and keeps it in triggers_. The returned
  // reference stays good through later calls, because the vector holds pointers and the triggers
  // themselves do not move when it grows.
  CZR_Trigger& Trigger(std::vector<TriggerElement> conditions, std::vector<TriggerElement> actions) {
    auto trigger = std::make_unique<CZR_Trigger>(&server_);
    trigger->m_conditions = std::move(conditions);
    trigger->m_actions = std::move(actions);
    trigger->m_active = true;
    triggers_.push_back(std::move(trigger));
    return *triggers_.back();
  }
  // One element run once by itself, as an action with no conditions.
  CZR_Trigger& Run(TriggerHandler handler, std::vector<Arg> args) {
    std::vector<TriggerElement> actions;
    // Moved in with push_back, because a braced list would have to copy the element along with the
    // action and cells it owns.
    actions.push_back(Element(handler, std::move(args)));
    CZR_Trigger& trigger = Trigger({}, std::move(actions));
    // With no conditions to wait for, the first update already runs the action.
    trigger.Update(16.0f);
    return trigger;
  }
  // Tells whether the handler reported its action finished. A handler that has nothing to act on
  // normally reports this too, or its trigger would stay waiting.
  static bool Done(const CZR_Trigger& trigger, std::size_t action) {
    return trigger.m_actions[action].action->m_done;
  }

  // A level whose only motion group moves the bricks.
  CZR_MotionGroup& Group(const std::vector<CZR_GameObject*>& bricks) {
    // The level is not visible through the frame until the last step, when its group is complete.
    level_ = std::make_unique<CZR_Level>(&frame());
    auto* group = new CZR_MotionGroup;
    CZR_MotionGroup::Init(*group);
    level_->MotionGroups().Add(group);
    // Membership is recorded in three places that must agree: the group's list, the pointer in the
    // brick's data, and the index in its block. The index is 0 because this is the level's only
    // group.
    for (CZR_GameObject* brick : bricks) {
      group->m_pObjects->Add(brick);
      Data(brick).motionGroup = group;
      brick->Block()->motionGroup = 0;
      // The group moves the brick, so its body must not integrate by itself. The release tests
      // check that this is turned back to IntegrateRigidBody.
      Data(brick).body->m_pIntegrator = &CPhysBody::IntegrateNone;
    }
    frame().m_pLevel = level_.get();
    return *group;
  }

  CZR_TriggerServer server_;
  std::vector<std::unique_ptr<CZR_Trigger>> triggers_;
  std::unique_ptr<CZR_Level> level_;
};

TEST_F(TriggerActions, ActivationCodesSwitchOffFor128And256AndOnForEveryOther) {
  // Codes are compared whole, not bit by bit: 0xFFFFFFFF contains the bits of both 128 and 256 and
  // still switches on.
  const struct {
    std::uint32_t code;
    std::uint8_t on;
  } cases[] = {{64, 1}, {128, 0}, {256, 0}, {512, 1}, {1024, 1}, {0, 1}, {1, 1}, {0xFFFFFFFF, 1}};
  CZR_GameObject* brick = Brick("Ob_Brick.god");
  for (const auto& c : cases) {
    // Both starting states are tried, since an action that did nothing would pass from one of
    // them.
    for (const std::uint8_t before : {0, 1}) {
      brick->Block()->switchedOn = before;
      EXPECT_TRUE(Done(Run(&Aut_Trg_Activation, {Object(brick), Code(c.code)}), 0));
      EXPECT_EQ(brick->Block()->switchedOn, c.on) << "code " << c.code << " from " << int(before);
    }
  }
  // The action must report itself done even though it leaves the object alone, so that a trigger
  // does not hang on something that no longer exists.
  brick->m_active = false;
  brick->Block()->switchedOn = 1;
  EXPECT_TRUE(Done(Run(&Aut_Trg_Activation, {Object(brick), Code(128)}), 0));
  EXPECT_EQ(brick->Block()->switchedOn, 1) << "an object gone from play is left alone";
  EXPECT_TRUE(Done(Run(&Aut_Trg_Activation, {Object(nullptr), Code(128)}), 0)) << "no object";
  EXPECT_TRUE(Done(Run(&Aut_Trg_Activation, {}), 0)) << "no parameters";
}

TEST_F(TriggerActions, ATimeOfNoSecondsIsMetAtOnceAndTwoAndAHalfOnceItsRunningTimeReaches2500) {
  // The first parameter is the time to wait in seconds, the second the running time in
  // milliseconds.
  CZR_Trigger& now = Run(&Aut_Ev_Time, {Number(0.0f), Number(0.0f)});
  EXPECT_TRUE(Done(now, 0));
  std::vector<TriggerElement> timer;
  timer.push_back(Element(&Aut_Ev_Time, {Number(2.5f), Number(0.0f)}));
  CZR_Trigger& later = Trigger(std::move(timer), {});
  // The cell the handler counts in, taken from the trigger's own element because that is the one
  // it writes to.
  TriggerCell& running = *later.m_conditions[0].params[1].cell;
  int frames = 0;
  // The limit of 1000 frames ends the loop if the timer never fires. With no actions to run, the
  // trigger goes inactive in the frame its condition is met: 25 x 100 ms = 2500 ms.
  while (later.m_active && frames < 1000) {
    later.Update(100.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 25) << "met in the frame that brings its running time to 2500 ms";
  EXPECT_EQ(running.number, 0.0f) << "ready to time again after a re-arm";
}

// The trace of one trigger: while its object stands nothing happens; the frame it is gone
// the condition declares the trigger met, and the actions run in the next frame although
// the other condition, a long wait, is not.
TEST_F(TriggerActions, AnObjectGoneFromPlayForcesTheActionsInTheNextFrame) {
  CZR_GameObject* watched = Brick("Ob_Brick.god", {40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* struck = Brick("Ob_Brick.god", {120.0f, 5.0f, 40.0f, 1.0f});
  std::vector<TriggerElement> conditions;
  conditions.push_back(Element(&Aut_DestroyObjectOR, {Object(watched)}));
  // A wait of 100 seconds cannot end within five frames of 16 ms, so only the first condition can
  // set the trigger off.
  conditions.push_back(Element(&Aut_Ev_Time, {Number(100.0f), Number(0.0f)}));
  std::vector<TriggerElement> actions;
  actions.push_back(Element(&Aut_ImpactBrick, {Object(struck), Integer(3)}));
  CZR_Trigger& trigger = Trigger(std::move(conditions), std::move(actions));

  std::vector<std::uint16_t> hits;
  std::vector<std::uint32_t> met;
  for (int frame = 0; frame < 5; ++frame) {
    // Taken out of play before the third update, so index 2 of both lists is the first frame that
    // can notice it.
    if (frame == 2) watched->m_active = false;
    trigger.Update(16.0f);
    hits.push_back(Data(struck).pendingHits);
    met.push_back(trigger.m_conditionsMet);
  }
  // The count is 1 of two conditions, and yet the actions run: the first condition forces them
  // instead of waiting for the second.
  EXPECT_EQ(met, (std::vector<std::uint32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(hits, (std::vector<std::uint16_t>{0, 0, 0, 3, 3})) << "one frame later, and once";
  EXPECT_FALSE(trigger.m_active);
}

TEST_F(TriggerActions, TheBoreTravelsAboveTheHighestBrickAndABrickBelowTheGroundNeverWins) {
  CZR_GameObject* bore = Brick("Ob_Brick.god", {80.0f, 5.0f, 150.0f, 1.0f}, kMaterialUnDestroy);
  bore->Block()->flags |= OBJF_BORE | OBJF_MACHINERY;
  // Fallen below the ground: the farthest of all from it.
  Brick("Ob_Brick.god", {20.0f, -30.0f, 20.0f, 1.0f});
  // The brick that must win. It is the highest allowed one at y 5, against 3 for the next, and the
  // bore heads for a point 20 above it: (60, 25, 30).
  Brick("Ob_Brick.god", {60.0f, 5.0f, 30.0f, 1.0f});
  Brick("Ob_Brick.god", {100.0f, 3.0f, 40.0f, 1.0f});
  CZR_GameObject* barrier = Brick("Ob_Brick.god", {80.0f, 9.0f, 160.0f, 1.0f});
  // At y 9 this brick is higher than the winner, so the test fails if barrier pieces are not
  // passed over.
  Data(barrier).barrierPiece = true;
  // Starts off, so that the check below shows code 64 did not switch the bore on as it would an
  // ordinary brick.
  bore->Block()->switchedOn = 0;

  EXPECT_TRUE(Done(Run(&Aut_Trg_Activation, {Object(bore), Code(64)}), 0));
  BrickData& data = Data(bore);
  EXPECT_EQ(bore->m_state, 3);
  EXPECT_EQ(bore->Block()->switchedOn, 0) << "off while it travels";
  EXPECT_EQ(data.travelTarget.x, 60.0f);
  EXPECT_EQ(data.travelTarget.y, 25.0f);
  EXPECT_EQ(data.travelTarget.z, 30.0f);
  // Of unit length, so the speed alone decides how far the bore goes in a given time.
  EXPECT_NEAR(data.travelDirection.Length(), 1.0f, 1e-5f);
  EXPECT_EQ(data.travelSpeed, 0.005f);
  EXPECT_EQ(data.body->m_pIntegrator, &CPhysBody::IntegrateNone);
  EXPECT_FALSE(data.outOfPlay);
}

TEST_F(TriggerActions, ABoreWithOnlyBricksBelowTheGroundLeavesPlay) {
  CZR_GameObject* bore = Brick("Ob_Brick.god", {80.0f, 5.0f, 150.0f, 1.0f}, kMaterialUnDestroy);
  bore->Block()->flags |= OBJF_BORE;
  // The only other brick lies at y -30 and does not count, so the bore has nowhere to travel: it
  // keeps state 0 and is put out of play instead.
  Brick("Ob_Brick.god", {20.0f, -30.0f, 20.0f, 1.0f});
  Run(&Aut_Trg_Activation, {Object(bore), Code(1024)});
  EXPECT_EQ(bore->m_state, 0);
  EXPECT_TRUE(Data(bore).outOfPlay);
}

TEST_F(TriggerActions, GunsAreLoadedAndObjectsStruckHaltedAndPutOutOfPlay) {
  CZR_GameObject* gun = Brick("Ob_Brick.god");
  gun->Block()->flags |= OBJF_AIMING_GUN;
  // Anything but zero, so that the reset done by loading the gun can be seen.
  Data(gun).aimTarget.Set(1.0f, 2.0f, 3.0f, 1.0f);
  Run(&Aut_Shot_Plazma_Gun, {Object(gun), Integer(5)});
  EXPECT_EQ(Data(gun).shotsPending, 5);
  EXPECT_EQ(Data(gun).aimTarget.x, 0.0f) << "it chooses a new target";
  CZR_GameObject* brick = Brick("Ob_Brick.god", {40.0f, 5.0f, 40.0f, 1.0f});
  Run(&Aut_Shot_Plazma_Gun, {Object(brick), Integer(5)});
  EXPECT_EQ(Data(brick).shotsPending, 0) << "not a gun";

  // The largest 16-bit value: 0xFFFF + 3 wraps round to 2 and is not held at the top.
  Data(brick).pendingHits = 0xFFFF;
  Run(&Aut_ImpactBrick, {Object(brick), Integer(3)});
  EXPECT_EQ(Data(brick).pendingHits, 2) << "16-bit addition";
  // The codes alternate so that each one has to change the flag left by the one before. Only 128
  // and 256 halt; any other code tried here lets the brick go on. The code comes first in this
  // action and the object second.
  for (const auto& [code, halted] : {std::pair{128u, true}, {64u, false}, {256u, true}, {7u, false}}) {
    Run(&Aut_MovePath, {Code(code), Object(brick)});
    EXPECT_EQ(Data(brick).halted, halted) << code;
  }
  Run(&Aut_DestroyObject, {Object(brick)});
  EXPECT_TRUE(Data(brick).outOfPlay);
  // Objects that name nothing, a value where an object belongs and missing parameters.
  for (TriggerHandler handler : {&Aut_ImpactBrick, &Aut_MovePath, &Aut_DestroyPath, &Aut_DestroyObject,
                                 &Aut_Shot_Plazma_Gun, &Aut_Trg_SwitchActivation, &Aut_OrderDest}) {
    // Both places are filled because the handlers do not agree on which parameter is the object;
    // Aut_MovePath takes it second.
    EXPECT_TRUE(Done(Run(handler, {Object(nullptr), Object(nullptr)}), 0));
    // Here the value pointer leads to a cell and not to an object, so a handler must check the
    // kind of the parameter before using it as one.
    EXPECT_TRUE(Done(Run(handler, {Integer(42), Integer(42)}), 0));
    EXPECT_TRUE(Done(Run(handler, {}), 0));
  }
}

TEST_F(TriggerActions, AReleasedGroupKeepsTheVelocityItGaveEachBrickAndFallsInGroupsOfItsOwn) {
  CZR_GameObject* a = Brick("Ob_Brick.god", {40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* b = Brick("Ob_Brick.god", {60.0f, 5.0f, 40.0f, 1.0f});
  CZR_MotionGroup& group = Group({a, b});
  // One brick gets only a linear velocity and the other only an angular one, so each can be
  // followed to its own body.
  Data(a).linearVelocity.Set(10.0f, 0.0f, -5.0f, 0.0f);
  Data(b).angularVelocity.Set(0.0f, 2.0f, 0.0f, 0.0f);
  // Read before the release, since the release takes new collision groups from this counter.
  const std::uint32_t next = GlobalCollisionGroupCounter;

  // The level has one group, so index 1 names nothing: the action is done and the bricks stay in
  // their group.
  EXPECT_TRUE(Done(Run(&Aut_DestroyOrderAll, {Integer(1)}), 0)) << "an index past the groups";
  EXPECT_EQ(group.m_pObjects->m_nCount, 2);
  EXPECT_TRUE(Done(Run(&Aut_DestroyOrderAll, {Integer(0)}), 0));
  EXPECT_EQ(group.m_pObjects->m_nCount, 0);
  for (CZR_GameObject* brick : {a, b}) {
    const CPhysBody& body = *Data(brick).body;
    EXPECT_EQ(Data(brick).motionGroup, nullptr);
    EXPECT_EQ(brick->Block()->motionGroup, kNoGroup);
    EXPECT_EQ(body.m_pIntegrator, &CPhysBody::IntegrateRigidBody);
    EXPECT_TRUE(body.m_flags & PHYS_GRAVITY);
    // The bricks also change to the stone material, looked up through the frame's table because
    // its index is not fixed here.
    EXPECT_EQ(static_cast<std::int32_t>(body.m_pMaterial->m_index), frame().m_Materials[kMaterialStone]);
  }
  EXPECT_EQ(Data(a).body->m_velocity.x, 10.0f);
  EXPECT_EQ(Data(a).body->m_velocity.z, -5.0f);
  EXPECT_EQ(Data(b).body->m_angularVelocity.y, 2.0f);
  // Numbers are handed out in list order, next to a and next + 1 to b, so the two bricks do not
  // share a collision group.
  EXPECT_EQ(Data(a).body->m_group, static_cast<std::int32_t>(next));
  EXPECT_EQ(Data(b).body->m_group, static_cast<std::int32_t>(next + 1));
}

// A brick let go on its own before flies as the physics moves it: releasing its former
// group later gives it no stale velocity of the group's.
TEST_F(TriggerActions, ABrickReleasedAloneIsLeftAloneWhenItsGroupIsReleased) {
  CZR_GameObject* a = Brick("Ob_Brick.god", {40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* b = Brick("Ob_Brick.god", {60.0f, 5.0f, 40.0f, 1.0f});
  Group({a, b});
  // Stays in the brick's data after it is let go, and is the stale value that must not reach the
  // body later.
  Data(a).linearVelocity.Set(10.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(Done(Run(&Aut_OrderDest, {Object(a)}), 0));
  EXPECT_EQ(Data(a).motionGroup, nullptr);
  EXPECT_EQ(Data(a).body->m_pIntegrator, &CPhysBody::IntegrateRigidBody);
  const std::int32_t group = Data(a).body->m_group;
  // Stands for what the physics has done to the brick since its release. Had the group's release
  // touched it again, this would be replaced by x 10.
  Data(a).body->m_velocity.Set(0.0f, -7.0f, 0.0f, 0.0f);
  Run(&Aut_DestroyOrderAll, {Integer(0)});
  EXPECT_EQ(Data(a).body->m_velocity.y, -7.0f);
  EXPECT_EQ(Data(a).body->m_velocity.x, 0.0f);
  EXPECT_EQ(Data(a).body->m_group, group);
  // The brick still in the group is released as usual, which shows that the action did run.
  EXPECT_EQ(Data(b).motionGroup, nullptr);
}

TEST_F(TriggerActions, AGroupThatIsNotThereKeepsTheFlareWaitingAndOneThatIsFliesApart) {
  // There is no level yet. Unlike the handlers that finish when they find nothing, this one stays
  // undone, so its trigger remains active and tries again at the next update.
  CZR_Trigger& waiting = Run(&Aut_DestroyOrderAndFlareBrick, {Integer(0)});
  EXPECT_FALSE(Done(waiting, 0)) << "no level, no group";
  CZR_GameObject* a = Brick("Ob_Brick.god", {40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* b = Brick("Ob_Brick.god", {60.0f, 5.0f, 40.0f, 1.0f});
  Group({a, b});
  // The same trigger, updated again now that group 0 exists, finishes and sends both bricks off.
  waiting.Update(16.0f);
  EXPECT_FALSE(waiting.m_active);
  EXPECT_TRUE(Data(a).leaving);
  EXPECT_TRUE(Data(b).leaving);
  // With a level present, an index past its groups is reported done at once instead of being
  // waited for.
  EXPECT_TRUE(Done(Run(&Aut_DestroyOrderAndDestBrick, {Integer(7)}), 0)) << "an index past the groups";
}

TEST_F(TriggerActions, ABadPrizeDropsFromTheObjectEachTimeTheConditionsAreMetAgain) {
  CZR_GameObject* source = Brick("Ob_Brick.god", {40.0f, 5.0f, 60.0f, 1.0f});
  // The matrix is filled in by hand with the same place as the block, since no frame runs here to
  // derive it.
  source->m_world.Row(3).Set(40.0f, 5.0f, 60.0f, 1.0f);
  std::vector<TriggerElement> conditions;
  // 0.05 s is 50 ms. At 20 ms a frame the running time goes 20, 40, 60, so the condition is met in
  // the third frame, and twelve frames give four drops.
  conditions.push_back(Element(&Aut_Ev_Time, {Number(0.05f), Number(0.0f)}));
  std::vector<TriggerElement> actions;
  actions.push_back(Element(&Aut_Trg_DropBadPrize, {Object(source)}));
  CZR_Trigger& trigger = Trigger(std::move(conditions), std::move(actions));
  for (int frame = 0; frame < 12; ++frame) trigger.Update(20.0f);
  ASSERT_EQ(recorder_->started.size(), 4u) << "one every third frame of 20 ms";
  for (const CVector4& at : recorder_->positions) EXPECT_EQ(at.z, 60.0f);
  EXPECT_TRUE(trigger.m_active) << "re-armed by every drop";
  const std::string log = LogText();
  EXPECT_NE(log.find("CP: '"), std::string::npos) << log;
  for (CZR_GameObject* prize : recorder_->started) {
    const ResourceID id = prize->Block()->templateId;
    EXPECT_TRUE(id == Id("Ob_Prieze_RACKET_death.god") || id == Id("RACKET_DECREASE.god"))
        << "only the two the group has";
  }
  // Three more frames meet the timer once more. The action then finds its object gone, drops
  // nothing and does not re-arm, so the trigger ends.
  source->m_active = false;
  for (int frame = 0; frame < 3; ++frame) trigger.Update(20.0f);
  EXPECT_EQ(recorder_->started.size(), 4u);
  EXPECT_FALSE(trigger.m_active) << "an object gone from play drops nothing and ends the trigger";
}

}  // namespace
}  // namespace brick_test
