// The level machinery and the moving bricks frame by frame, through the bricks' automat:
// doors swinging open and shut, the plasma guns' rhythm and aim, the bore's work, the
// crusher, a gate's ring and glow, bricks on their own path and in a motion group, and the
// bricks of a dissolved group flying outward.
#include <gtest/gtest.h>

#include <cmath>

#include "BrickFixture.h"
#include "Kernel/ZR_LevelMotion.h"
#include "Kernel/ZR_Path.h"
#include "automats/BrickHit.h"
#include "automats/BrickMachinery.h"
#include "automats/Brick_Automat.h"
#include "formats/PathWriter.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace brick_test {
namespace {

constexpr int kDoorSwing = 2;
constexpr int kTravel = 3;

class Machinery : public BrickTest {
 protected:
  // A brick of the template run by the bricks' automat.
  CZR_GameObject* Machine(const char* templateName, std::uint32_t flags, CVector4 at = {80.0f, 5.0f, 80.0f, 1.0f},
                          GameMaterial material = kMaterialUnDestroy) {
    CZR_GameObject* brick = Brick(templateName, at, material);
    brick->m_pAutomat = &bricks_;
    brick->Block()->flags |= flags;
    brick->Block()->switchedOn = 1;
    Data(brick).undestroyable = true;
    Data(brick).body->m_flags &= ~(PHYS_GRAVITY | PHYS_CAN_SLEEP);
    Data(brick).body->m_pIntegrator = &CPhysBody::IntegrateNone;
    return brick;
  }
  void Run(CZR_GameObject* brick, float ms) { bricks_.Process(brick, ms); }
  // Runs frames of the step until the condition holds; the time it took, or -1 past the
  // limit.
  template <typename Condition>
  float RunUntil(CZR_GameObject* brick, float step, float limit, Condition done) {
    for (float t = step; t <= limit; t += step) {
      Run(brick, step);
      if (done()) return t;
    }
    return -1.0f;
  }
  std::vector<CVector4>& Shots() { return recorder_->positions; }

  Brick_Automat bricks_{&session_.frame};
};

::testing::AssertionResult Near(const CVector4& actual, const CVector4& expected, float tolerance) {
  if (actual.Distance(expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(Machinery, ADoorSwingsOpenStaysWhileItSlowsAndFallsShut) {
  CZR_GameObject* door = Machine("Ob_Machine_DOOR_Left.god", OBJF_MACHINERY);
  BrickData& data = Data(door);
  SetDoorGeometry(data, -1, door->m_world);
  const CMatrix4 rest = door->m_world;
  // As the ball leaves a door it strikes from the front.
  door->m_state = kDoorSwing;
  data.angle = 0.0f;
  data.angularSpeed = 0.03f;
  const float opened = RunUntil(door, 1.0f, 1000.0f, [&] { return data.angle <= -1.57f; });
  EXPECT_GT(opened, 50.0f);
  EXPECT_LT(opened, 60.0f);
  // Open by a quarter turn about the hinge: the centre stands 4 units from it, off the
  // line.
  EXPECT_NEAR(door->m_world.Row(3).Distance(data.hinge), 4.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(door->m_world.Row(0).Dot(rest.Row(0))), 0.0f, 1e-3f);
  const float stillOpen = RunUntil(door, 1.0f, 1000.0f - opened, [&] { return data.angle > -1.57f; });
  EXPECT_NEAR(opened + stillOpen, 301.0f,
              2.0f);  // its speed has fallen to 0 at 300 ms
  const float shut = RunUntil(door, 1.0f, 1000.0f, [&] { return door->m_state == 0; });
  EXPECT_NEAR(opened + stillOpen + shut, 477.0f, 3.0f);
  EXPECT_EQ(data.angle, 0.0f);
  EXPECT_TRUE(Near(door->m_world.Row(3), rest.Row(3), 1e-3f));
  EXPECT_TRUE(Near(door->m_world.Row(0), rest.Row(0), 1e-3f));

  // A door that has lost its body is back in the active state at once.
  door->m_state = kDoorSwing;
  data.body->Destroy();
  data.body = nullptr;
  Run(door, 16.0f);
  EXPECT_EQ(door->m_state, 0);
}

TEST_F(Machinery, TheFixedGunFiresEvery200MsAlongItsNegatedBarrelWhileShotsArePending) {
  CZR_GameObject* gun = Machine("Ob_Brick.god", OBJF_MACHINERY | OBJF_PLASMA_GUN);
  BrickData& data = Data(gun);
  data.shotsPending = 3;
  std::vector<float> fired;
  std::vector<int> flash;
  for (float t = 0.0f; t < 1000.0f; t += 10.0f) {
    const std::size_t before = Shots().size();
    Run(gun, 10.0f);
    if (Shots().size() > before) fired.push_back(t);
    flash.push_back(gun->m_frameIndex);
  }
  EXPECT_EQ(fired, (std::vector<float>{0.0f, 200.0f, 400.0f}));
  EXPECT_EQ(data.shotsPending, 0);
  EXPECT_TRUE(Near(Shots()[0], {80.0f - 8.5f, 5.0f, 80.0f, 1.0f}, 1e-4f));
  // The muzzle flash lasts until the cooldown has risen past -100.
  EXPECT_EQ(flash[0], 1);
  EXPECT_EQ(flash[10], 1);
  EXPECT_EQ(flash[11], 0);
}

TEST_F(Machinery, TheAimingGunTurnsToTheNearestStoneAndFiresTowardsItAtMostEvery1500Ms) {
  CZR_GameObject* gun = Machine("Ob_Brick.god", OBJF_MACHINERY | OBJF_AIMING_GUN);
  BrickData& data = Data(gun);
  data.axis = gun->m_world.Row(1);
  data.shotsPending = 5;
  // Frames as long as the game's slowest still land the barrel on its aim.
  const float frame = 40.0f;
  for (int i = 0; i < 100; ++i) Run(gun, frame);
  EXPECT_TRUE(Shots().empty()) << "no stone body, no shot";

  const CVector4 near{80.0f, 5.0f, 30.0f, 1.0f};
  Brick("Ob_Brick.god", near);
  Brick("Ob_Brick.god", {150.0f, 5.0f, 20.0f, 1.0f});
  std::vector<float> fired;
  for (float t = 0.0f; t < 6000.0f; t += frame) {
    const std::size_t before = Shots().size();
    Run(gun, frame);
    if (Shots().size() > before) fired.push_back(t);
  }
  ASSERT_GE(fired.size(), 3u);
  for (std::size_t i = 1; i < fired.size(); ++i) EXPECT_GE(fired[i] - fired[i - 1], 1500.0f);
  CVector4 towards = near - CVector4{80.0f, 5.0f, 80.0f, 1.0f};
  towards.Normalize();
  const CVector4 muzzle = CVector4{80.0f, 5.0f, 80.0f, 1.0f} + towards * 8.5f;
  EXPECT_TRUE(Near(Shots()[0], muzzle, 8.5f * 0.03f)) << "the shot leaves towards the target";
  // The barrel points at it, the other rows stay square to it.
  const CMatrix4& m = *data.body->m_pMatrix;
  EXPECT_NEAR(m.Row(0).Dot(towards), 1.0f, 1e-3f);
  EXPECT_NEAR(m.Row(1).Dot(m.Row(0)), 0.0f, 1e-4f);
  EXPECT_NEAR(m.Row(2).Dot(m.Row(0)), 0.0f, 1e-4f);
}

TEST_F(Machinery, TheBoreWorks5000MsThenSwitchesItselfOffAndFallsSilent) {
  CZR_GameObject* bore = Machine("Ob_Brick.god", OBJF_MACHINERY | OBJF_BORE);
  BrickData& data = Data(bore);
  data.boreWorkTime = 5000.0f;
  ASSERT_TRUE(frame().m_pMediaManager->Play(GlobalSoundKey, Id(EventName(9).c_str()), bore, &bore->m_soundChannel));
  ASSERT_GE(bore->m_soundChannel, 0);
  const float off = RunUntil(bore, 10.0f, 10000.0f, [&] { return bore->Block()->switchedOn == 0; });
  EXPECT_NEAR(off, 5010.0f, 0.5f);
  EXPECT_EQ(bore->m_soundChannel, -1);
  EXPECT_EQ(data.boreClock, 0.0f);
  CMatrix4 spun;
  RotYMatrix(spun, data.angle);
  EXPECT_TRUE(Near(data.body->m_pMatrix->Row(0), spun.Row(0), 1e-5f));
  EXPECT_NEAR(data.angle, -5010.0f * 0.02f, 0.05f);
  // Off, it stands still.
  const float angle = data.angle;
  Run(bore, 10.0f);
  EXPECT_EQ(data.angle, angle);
}

TEST_F(Machinery, ATravellingBoreSlowsToItsLeastSpeedAndStartsWorkWithin4UnitsOfItsTarget) {
  CZR_GameObject* bore = Machine("Ob_Brick.god", OBJF_MACHINERY | OBJF_BORE, {20.0f, 5.0f, 80.0f, 1.0f});
  BrickData& data = Data(bore);
  bore->m_state = kTravel;
  bore->Block()->switchedOn = 0;
  data.travelTarget = {120.0f, 5.0f, 80.0f, 1.0f};
  data.travelDirection = {1.0f, 0.0f, 0.0f, 0.0f};
  data.travelSpeed = 0.5f;
  data.boreClock = 300.0f;
  Run(bore, 10.0f);
  EXPECT_NEAR(bore->Block()->position[0], 25.0f, 1e-4f);
  EXPECT_NEAR(data.travelSpeed, 0.3f, 1e-6f);
  Run(bore, 10.0f);
  Run(bore, 10.0f);
  EXPECT_EQ(data.travelSpeed, 0.09f);
  const float arrived = RunUntil(bore, 10.0f, 5000.0f, [&] { return bore->m_state == 0; });
  EXPECT_GT(arrived, 0.0f);
  EXPECT_GT(data.body->m_pPosition->x, 116.0f);
  EXPECT_EQ(bore->Block()->switchedOn, 1);
  EXPECT_EQ(data.boreClock, 0.0f);
  EXPECT_EQ(data.body->m_pIntegrator, &CPhysBody::IntegrateLinearFall);

  // A traveller put out of play on the way has no body left: it goes back to the active
  // state, where it leaves play.
  bore->m_state = kTravel;
  data.outOfPlay = true;
  BrickHit(&bricks_, bore, 0.0f);
  ASSERT_EQ(data.body, nullptr);
  Run(bore, 10.0f);
  EXPECT_EQ(bore->m_state, 0);
}

TEST_F(Machinery, TheCrusherTurnsOnlyWhileOnAndNotHalted) {
  CZR_GameObject* crusher = Machine("Ob_Mashine_Crusher.god", OBJF_MACHINERY | OBJF_CRUSHER);
  BrickData& data = Data(crusher);
  data.axis = crusher->m_world.Row(1);
  data.restMatrix = crusher->m_world;
  Run(crusher, 100.0f);
  EXPECT_NEAR(data.angle, 1.0f, 1e-6f);
  CMatrix4 turn;
  AxisRotationMatrix(turn, data.axis, 1.0f);
  EXPECT_TRUE(Near(crusher->m_world.Row(0), data.restMatrix.Multiply(turn).Row(0), 1e-5f));
  data.halted = true;
  Run(crusher, 100.0f);
  data.halted = false;
  crusher->Block()->switchedOn = 0;
  Run(crusher, 100.0f);
  EXPECT_NEAR(data.angle, 1.0f, 1e-6f);
}

TEST_F(Machinery, AGateTurnsItsRingAndPulsesItsGlowWhileOnAndHidesThemWhenOff) {
  CZR_GameObject* gate = Machine("Ob_TwoChildren.god", OBJF_MACHINERY | OBJF_GATE);
  ASSERT_EQ(gate->m_children.size(), 2u);
  CZR_GameObject* glow = gate->m_children[0].child;
  CZR_GameObject* ring = gate->m_children[1].child;
  ASSERT_TRUE(glow->m_pMaterial);
  BrickData& data = Data(gate);
  glow->m_pMaterial->material.Diffuse.a = 0.5f;
  data.pulseSpeed = 0.002f;
  float highest = 0.0f, lowest = 1.0f;
  for (int i = 0; i < 200; ++i) {
    Run(gate, 10.0f);
    highest = std::max(highest, glow->m_pMaterial->material.Diffuse.a);
    lowest = std::min(lowest, glow->m_pMaterial->material.Diffuse.a);
  }
  EXPECT_TRUE(glow->m_visible && ring->m_visible);
  EXPECT_NEAR(highest, 1.0f, 0.021f);
  EXPECT_NEAR(lowest, 0.2f, 0.021f);
  EXPECT_NEAR(data.ringAngle, -20.0f, 1e-3f);
  CMatrix4 turn;
  AxisRotationMatrix(turn, gate->m_world.Row(2), data.ringAngle);
  EXPECT_TRUE(Near(ring->m_world.Row(0), turn.Multiply(gate->m_world).Row(0), 1e-5f));
  EXPECT_TRUE(Near(ring->m_world.Row(3), gate->m_world.Row(3), 0.0f));
  gate->Block()->switchedOn = 0;
  Run(gate, 10.0f);
  EXPECT_FALSE(glow->m_visible || ring->m_visible);
}

TEST_F(Machinery, ABrickOnItsPathCarriesItsBodyAndAHaltedOneStandsWithItsBodyOnItsBlock) {
  CZR_Path path;
  path.m_nodes = formats::SmoothPathNodes({{20, 80}, {140, 80}});
  path.m_plane = kPathPlaneXZ;
  CZR_GameObject* brick = Machine("Ob_Brick.god", 0, {20.0f, 5.0f, 80.0f, 1.0f}, kMaterialOrder);
  brick->m_pPath = &path;
  brick->m_pathAnchor[0] = 20.0f;  // the path's first node stands where the brick does
  brick->m_pathAnchor[1] = 80.0f;
  brick->Block()->pathSpeed = 0.05f;
  brick->Block()->position[0] = 20.0f;
  brick->Block()->position[1] = 5.0f;
  brick->Block()->position[2] = 80.0f;
  BrickData& data = Data(brick);
  for (int i = 0; i < 10; ++i) Run(brick, 20.0f);
  const CVector4 moved = *data.body->m_pPosition;
  EXPECT_GT(moved.x, 25.0f);
  EXPECT_EQ(moved.x, brick->Block()->position[0]);
  EXPECT_NEAR(data.linearVelocity.x, 0.05f, 0.01f);  // units per ms
  EXPECT_EQ(data.body->m_force.Length(), 0.0f);
  data.halted = true;
  brick->Block()->position[1] = 9.0f;  // moved by whatever else holds the block
  Run(brick, 20.0f);
  EXPECT_EQ(data.body->m_pPosition->x, moved.x);
  EXPECT_EQ(data.body->m_pPosition->y, 9.0f);

  // The destroyer bobs about its home height as it goes.
  data.halted = false;
  brick->Block()->flags |= OBJF_DESTROYER;
  data.homePosition[1] = 5.0f;
  Run(brick, 20.0f);
  EXPECT_NEAR(data.body->m_pPosition->y, 5.0f + std::sin(20.0f * 0.01f) * 0.2f, 1e-5f);
}

// A group of bricks as a level builds it, turned and carried by its motion.
class MotionGroupTest : public Machinery {
 protected:
  MotionGroupTest() {
    CZR_MotionGroup::Init(group_);
    group_.m_block.position[0] = 80.0f;
    group_.m_block.position[1] = 5.0f;
    group_.m_block.position[2] = 60.0f;
    group_.m_block.rotation = CMatrix4::Identity();
  }
  ~MotionGroupTest() override { CZR_MotionGroup::Release(group_); }
  CZR_GameObject* Member(CVector4 at) {
    CZR_GameObject* brick = Machine("Ob_Brick.god", 0, at, kMaterialOrder);
    BrickData& data = Data(brick);
    data.motionGroup = &group_;
    const float* c = group_.m_block.position;
    data.groupOffset = {at.x - c[0], at.y - c[1], at.z - c[2], 1.0f};
    data.groupOrientation = CMatrix4::Identity();
    data.undestroyable = false;
    return brick;
  }
  CZR_MotionGroup group_;
};

TEST_F(MotionGroupTest, MembersFollowTheGroupAndReportVelocitiesOfAtMost50And10PerSecond) {
  CZR_GameObject* brick = Member({100.0f, 5.0f, 60.0f, 1.0f});
  BrickData& data = Data(brick);
  // Slow: 0.1 units per 10 ms is 10 units per second, as it is.
  group_.m_block.position[0] += 0.1f;
  Run(brick, 10.0f);
  EXPECT_NEAR(brick->m_world.Row(3).x, 100.1f, 1e-4f);
  EXPECT_NEAR(data.linearVelocity.Length(), 10.0f, 0.01f);
  // Fast: 100 units and 20 radians per second, shortened to 50 and 10.
  group_.m_block.position[0] += 1.0f;
  RotYMatrix(group_.m_block.rotation, 0.2f);
  Run(brick, 10.0f);
  EXPECT_NEAR(data.linearVelocity.Length(), 50.0f, 1e-3f);
  EXPECT_NEAR(data.angularVelocity.Length(), 10.0f, 1e-3f);
  const CVector4 offset = group_.m_block.rotation.TransformNormal(data.groupOffset);
  EXPECT_TRUE(Near(brick->m_world.Row(3), {81.1f + offset.x, 5.0f + offset.y, 60.0f + offset.z, 1.0f}, 1e-4f));
  CVector4 q;
  MatrixToQuat(q, brick->m_world);
  QuatNormalize(q);
  EXPECT_TRUE(Near(data.body->m_orientation, q, 1e-6f));
}

TEST_F(MotionGroupTest, ADissolvedGroupsBricksFlyOutwardFromItsCentre) {
  CZR_GameObject* east = Member({100.0f, 5.0f, 60.0f, 1.0f});
  CZR_GameObject* west = Member({60.0f, 5.0f, 60.0f, 1.0f});
  // The group turns them a quarter round before it lets go.
  group_.m_block.motionKind = 2;
  group_.m_block.angularSpeed = 0.0016f;
  for (int i = 0; i < 60; ++i) {
    UpdateLevelMotion(group_, 16.0f);
    Run(east, 16.0f);
    Run(west, 16.0f);
  }
  const CVector4 centre{80.0f, 5.0f, 60.0f, 1.0f};
  const CVector4 eastAt = east->m_world.Row(3);
  ASSERT_GT(std::fabs(eastAt.z - 60.0f), 5.0f) << "the group has turned";
  // One leaves by the leave step, the other is only marked leaving as a group dissolved
  // around it; both still have their bodies.
  LeavePlay(east, Data(east));
  Data(west).leaving = true;
  for (int i = 0; i < 10; ++i) {
    Run(east, 16.0f);
    Run(west, 16.0f);
  }
  for (CZR_GameObject* brick : {east, west}) {
    const BrickData& data = Data(brick);
    EXPECT_EQ(data.body, nullptr);
    EXPECT_EQ(data.motionGroup, nullptr);
    const float* at = brick->Block()->position;
    const CVector4 out{at[0] - centre.x, at[1] - centre.y, at[2] - centre.z, 0.0f};
    EXPECT_NEAR(out.Length(), 20.0f + 9 * 16.0f * 0.03f, 0.05f) << "flown outward at 0.03 units per ms";
    EXPECT_NEAR(data.leaveDirection.Dot(out) / out.Length(), 1.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace brick_test
