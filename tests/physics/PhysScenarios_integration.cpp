// Whole scenes on a world laid out like the game's, with the invariant checker after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "physics/ScenarioSteps.h"

namespace physics_test {
namespace {

float DepthIntoGround(const CPhysSphere& s) { return s.m_radius - s.m_pPosition->y; }

TEST(PhysScenario, DroppedSphereComesToRestSleepsAndStaysPut) {
  // Declared before the scene, here and in the other tests, so that the clock is destroyed after
  // the world that runs under it.
  SteppedClock clock;
  GameLikeWorld scene;
  CPhysSphere* sphere = scene.AddBrickSphere(80.0f, 30.0f, 90.0f, 3.0f, false);

  int stepsToSleep = 0;
  bool wasCandidate = false;
  while (!sphere->m_asleep && stepsToSleep < StepsFor(20.0f)) {
    StepChecked(scene);
    // The flag is collected over all steps because only its having been set at the end of some
    // step matters, not its state once the sphere sleeps.
    wasCandidate = wasCandidate || (sphere->m_flags & PHYS_SLEEP_CANDIDATE);
    ++stepsToSleep;
  }
  ASSERT_TRUE(sphere->m_asleep) << "still awake after 20 simulated seconds";
  EXPECT_TRUE(wasCandidate);
  EXPECT_TRUE(sphere->m_pIntegrator == &CPhysBody::IntegrateSleeping);
  EXPECT_LE(DepthIntoGround(*sphere), scene.World().m_penetrationSlop + 0.05f);
  // The sphere must rest slightly inside the ground; hovering above it would also satisfy the
  // upper limit.
  EXPECT_GT(DepthIntoGround(*sphere), 0.0f);

  const CVector4 restingAt = *sphere->m_pPosition;
  StepChecked(scene, StepsFor(10.0f));
  EXPECT_TRUE(sphere->m_asleep);
  // Compares bits, not values within a tolerance, so even the smallest drift during the ten
  // seconds of sleep fails.
  EXPECT_EQ(std::memcmp(&restingAt, sphere->m_pPosition, sizeof(CVector4)), 0);
}

// Lets a brick fall onto the ground and steps until it sleeps.
CPhysSphere* SettledBrick(GameLikeWorld& scene, float x, float z) {
  // The radius is 3, so the brick falls only 0.5 before it meets the ground. If it never sleeps,
  // the expectation below fails but the calling test still goes on with it.
  CPhysSphere* brick = scene.AddBrickSphere(x, 3.5f, z, 3.0f, false);
  for (int i = 0; i < StepsFor(20.0f) && !brick->m_asleep; ++i) StepChecked(scene);
  EXPECT_TRUE(brick->m_asleep);
  return brick;
}

TEST(PhysScenario, TrackedBallBouncesBetweenWallsAndOffASleepingSphere) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.RecordPair(kBall, kWall, true);
  // This pair is registered with the ball second, the wall pair with the ball first. The ball is
  // expected as body 2 in both.
  scene.RecordPair(kStone, kBall, true);
  CPhysSphere* brick = SettledBrick(scene, 30.0f, 100.0f);
  CPhysSphere* ball = scene.AddBall(80.0f, 100.0f, 1.0f, 0.0f, 60.0f);
  const CVector4 brickAt = *brick->m_pPosition;

  std::multiset<std::string> struck;
  bool brickAsleepWhenStruck = true;
  float leftmost = 80.0f, rightmost = 80.0f;
  for (int i = 0; i < StepsFor(10.0f); ++i) {
    const std::size_t before = scene.Callbacks().size();
    // Read before the step, because the hit itself may wake the brick.
    const bool brickAsleep = brick->m_asleep;
    StepChecked(scene);
    // Contact indices are only compared within one step, so the set starts empty each time and the
    // loop begins at the first callback this step added.
    std::set<std::uint32_t> indices;
    for (std::size_t k = before; k < scene.Callbacks().size(); ++k) {
      const CallbackRecord& r = scene.Callbacks()[k];
      EXPECT_TRUE(indices.insert(r.contactIndex).second) << "a contact reported twice";
      EXPECT_LT(r.contactIndex, scene.World().m_contactCount);
      EXPECT_EQ(r.body2, ball) << "the plane or the sphere is body 1 against a ball";
      EXPECT_EQ(r.member1, nullptr);
      EXPECT_EQ(r.member2, nullptr);
      // Must come before the insert below: the count is still zero only at the first callback for
      // the brick, and later hits may well find it awake.
      if (r.body1 == brick && struck.count("Brick") == 0) brickAsleepWhenStruck = brickAsleep;
      struck.insert(r.body1->m_name);
    }
    leftmost = std::min(leftmost, ball->m_pPosition->x);
    rightmost = std::max(rightmost, ball->m_pPosition->x);
  }
  // 10 s at 60 units a second: two round trips between the wall and the brick.
  EXPECT_GE(struck.count("WallRight"), 2u);
  // Ten seconds are 600 units of travel. Reaching the right wall takes at most 77.5 and each
  // crossing at most 122.5, so wall, brick, wall, brick needs no more than 445.
  EXPECT_GE(struck.count("Brick"), 2u);
  // A hit on anything else would make the total larger than these two counts.
  EXPECT_EQ(struck.size(), struck.count("WallRight") + struck.count("Brick"));
  EXPECT_TRUE(brickAsleepWhenStruck);
  EXPECT_GT(leftmost, 35.0f);
  EXPECT_LT(rightmost, 157.5f);
  EXPECT_LT((*brick->m_pPosition - brickAt).Length(), 0.1f) << "the light ball barely moves it";
}

TEST(PhysScenario, ClearKeepsTheFirstFivePlanesAndTheNextStepIsFull) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.AddBrickSphere(40.0f, 3.0f, 40.0f, 3.0f, true);
  scene.AddBrickSphere(60.0f, 20.0f, 40.0f, 3.0f, false);
  scene.AddBall(80.0f, 80.0f, 0.0f, 1.0f, 60.0f);
  StepChecked(scene, 20);
  CPhysWorld& world = scene.World();

  world.Clear();
  // Set by hand far beyond the period, so that counter + 1 > period holds and the coming step
  // makes a full pass.
  world.m_stepCounter = 10000;
  ASSERT_EQ(world.m_pBodies.m_nCount, 5);
  const char* kept[] = {"Ground", "WallLeft", "WallBuck", "WallFront", "WallRight"};
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(BodyAt(world, i)->m_name, kept[i]);
  EXPECT_EQ(world.m_contactCount, 0u);
  EXPECT_EQ(world.m_firstNewContact, 0u);
  EXPECT_EQ(world.m_pTracked.m_nCount, 0);

  scene.AddBrickSphere(50.0f, 2.0f, 50.0f, 3.0f, false);
  // Taken before the step, which moves the bodies and resets the counter that decides fullPass.
  // The step is run by hand here so that the snapshot can be inspected.
  const WorldSnapshot before = SnapshotBeforeStep(world);
  EXPECT_TRUE(before.fullPass);
  scene.Step();
  ExpectWorldInvariants(world, before);
  EXPECT_EQ(world.m_stepCounter, 0) << "the adaptation after a full pass restarts the count";
  // The new brick starts at y = 2 with radius 3, already 1 deep in the ground and far from the
  // walls, so the ground contact is the only one.
  EXPECT_EQ(world.m_contactCount, 1u);
}

TEST(PhysScenario, SlowStepsLowerTheQualityAndFastStepsRestoreIt) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.AddBrickSphere(80.0f, 20.0f, 80.0f, 3.0f, false);
  CPhysWorld& world = scene.World();
  auto friction = [&world](std::int32_t m) { return world.GetMaterial(m)->m_friction; };

  clock.SetStepMs(2000);
  // The adaptation follows full passes, and even at a period of 10 these 200 steps contain many of
  // them, enough to reach the limits checked below.
  StepChecked(scene, 200);
  EXPECT_EQ(world.m_period, 10);
  EXPECT_EQ(world.m_iterations, 3);
  EXPECT_FLOAT_EQ(world.m_quality, 2.5f);
  // Gravity and the three frictions are divided by the quality: -40 / 2.5 = -16 and 10 / 2.5 = 4.
  // The bullet material keeps its 10.
  EXPECT_FLOAT_EQ(world.m_gravity.y, -16.0f);
  for (std::int32_t m : {kStone, kGround, kOrder}) EXPECT_FLOAT_EQ(friction(m), 4.0f);
  EXPECT_FLOAT_EQ(friction(kBullet), 10.0f);

  clock.SetStepMs(1);
  StepChecked(scene, 200);
  EXPECT_EQ(world.m_period, 3);
  EXPECT_EQ(world.m_iterations, 10);
  EXPECT_EQ(world.m_quality, 1.0f);
  // Compared exactly, unlike the slow case: the original values must come back without rounding
  // left over from the scaling.
  EXPECT_EQ(world.m_gravity.y, -40.0f);
  for (std::int32_t m : {kStone, kGround, kOrder}) EXPECT_EQ(friction(m), 10.0f);
  EXPECT_EQ(world.m_fastThreshold, 10u);
}

// The ball runs along x across the cell boundary at x 69.96 into a sleeping brick that lies
// wholly in the upper cell, then on to the right wall.
TEST(PhysScenario, BallCrossingACellBoundaryMeetsTheBrickBeyondIt) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.RecordPair(kBall, kWall, true);
  scene.RecordPair(kBall, kStone, true);
  // With radius 3 the brick spans x 75 to 81, entirely beyond the boundary, while the ball starts
  // on the near side at 55.
  CPhysSphere* brick = scene.AddBrickSphere(78.0f, 3.0f, 100.0f, 3.0f, true);
  CPhysSphere* ball = scene.AddBall(55.0f, 100.0f, 1.0f, 0.0f, 60.0f);

  float deepest = 0.0f;
  for (int i = 0; i < StepsFor(6.0f); ++i) {
    StepChecked(scene);
    const float gap = (*ball->m_pPosition - *brick->m_pPosition).Length();
    // Radii minus distance is positive only while the two overlap, so a separated pair leaves the
    // maximum at 0.
    deepest = std::max(deepest, ball->m_radius + brick->m_radius - gap);
  }
  // The ball moves 0.48 a step; one step's travel is the most it may sink in.
  EXPECT_LT(deepest, 0.5f);
  EXPECT_LT(ball->m_pPosition->x, 72.5f) << "the ball passed the brick";
  std::set<std::string> struck;
  for (const CallbackRecord& r : scene.Callbacks()) struck.insert(r.body1->m_name);
  // The ball turns back at the brick, so the left wall is the only one it may reach; a hit on the
  // right wall would mean it got past.
  EXPECT_EQ(struck, (std::set<std::string>{"Brick", "WallLeft"}));
}

// Builds everything anew on each call and returns sixteen floats per body, in the order of the
// world's body list.
std::vector<float> RunScene() {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.RecordPair(kBall, kWall, true);
  scene.RecordPair(kBall, kStone, true);
  for (int i = 0; i < 6; ++i) {
    // The starting heights run from 10 to 30, so the bricks land at different times.
    scene.AddBrickSphere(20.0f + 20.0f * i, 10.0f + 4.0f * i, 60.0f + 3.0f * i, 3.0f, false);
  }
  scene.AddBrickSphere(50.0f, 3.0f, 120.0f, 3.0f, true);
  scene.AddBall(80.0f, 140.0f, 0.6f, -0.8f, 60.0f);
  StepChecked(scene, StepsFor(5.0f));
  std::vector<float> state;
  const CPhysWorld& world = scene.World();
  for (std::uint16_t i = 0; i < world.m_pBodies.m_nCount; ++i) {
    const CPhysBody* body = BodyAt(world, i);
    // The cast gives all four list elements the same type, which the braced list needs:
    // m_pPosition points to a non-const vector, while the addresses taken through the const body
    // point to const ones.
    for (const CVector4* v : {static_cast<const CVector4*>(body->m_pPosition), &body->m_velocity, &body->m_angularVelocity,
                              &body->m_orientation}) {
      state.insert(state.end(), {v->x, v->y, v->z, v->w});
    }
  }
  return state;
}

TEST(PhysScenario, ASceneRunTwiceEndsBitIdentical) {
  const std::vector<float> first = RunScene();
  const std::vector<float> second = RunScene();
  // Has to stop the test on a mismatch, because memcmp reads first.size() floats from both
  // vectors.
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
