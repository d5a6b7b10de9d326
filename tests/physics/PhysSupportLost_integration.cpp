// A body asleep on another must not stay in the air once that support is gone: moved away or
// destroyed, the body above falls to the ground and settles again. The bricks are placed as the
// game places them, with the settling integrator, and sleep on their first contact.
#include <gtest/gtest.h>

#include "physics/PhysBox.h"
#include "physics/ScenarioSteps.h"

namespace physics_test {
namespace {

constexpr float kEdge = 6.0f;
constexpr float kPlacedDepth = 0.1f;  // how far a placed brick sinks into what is under it
constexpr float kOnGroundY = 0.5f * kEdge;

CPhysBox* PlaceBrick(GameLikeWorld& scene, float x, float y, float z) {
  CPhysBox* brick = scene.AddBrickBox(x, y, z, kEdge, kEdge, kEdge);
  brick->m_pIntegrator = &CPhysBody::IntegrateSettling;
  return brick;
}

// Two bricks, one on the other on the ground, asleep after their first contact.
struct Pile {
  explicit Pile(GameLikeWorld& scene)
      : lower(PlaceBrick(scene, 80.0f, kOnGroundY - kPlacedDepth, 90.0f)),
        upper(PlaceBrick(scene, 80.0f, kOnGroundY + kEdge - 2.0f * kPlacedDepth, 90.0f)) {
    StepChecked(scene);
  }
  CPhysBox* lower;
  CPhysBox* upper;
};

// Within a second the brick is down on the ground; a few seconds later it sleeps there, level.
void ExpectFallsToTheGroundAndRests(GameLikeWorld& scene, CPhysBox* brick) {
  int steps = 0;
  while (brick->m_pPosition->y > kOnGroundY + 0.3f && steps < StepsFor(1.0f)) {
    StepChecked(scene);
    ++steps;
  }
  EXPECT_LE(brick->m_pPosition->y, kOnGroundY + 0.3f) << "still in the air after a second";
  ASSERT_TRUE(StepUntilAsleep(scene, {brick}, 5.0f)) << "still awake 5 seconds later";
  EXPECT_NEAR(brick->m_pPosition->y, kOnGroundY, scene.World().m_penetrationSlop + 0.05f);
  EXPECT_NEAR(brick->m_pMatrix->Row(1).y, 1.0f, 1e-2f) << "came to rest tilted";
  StepChecked(scene, StepsFor(3.0f));
  EXPECT_TRUE(brick->m_asleep) << "woke again on the ground";
}

TEST(PhysSupportLost, ABrickWhoseSupportIsMovedAwayFalls) {
  enum class Support { kAsleep, kStatic, kAwake };
  for (const Support support : {Support::kAsleep, Support::kStatic, Support::kAwake}) {
    SCOPED_TRACE(support == Support::kAsleep   ? "support asleep"
                 : support == Support::kStatic ? "support static"
                                               : "support awake");
    SteppedClock clock;
    GameLikeWorld scene;
    Pile pile(scene);
    ASSERT_TRUE(pile.lower->m_asleep && pile.upper->m_asleep) << "the bricks did not settle";

    if (support == Support::kStatic) pile.lower->MakeStatic();
    if (support == Support::kAwake) pile.lower->Wake();
    pile.lower->SetPosition(110.0f, kOnGroundY - kPlacedDepth, 90.0f, 1.0f);
    ExpectFallsToTheGroundAndRests(scene, pile.upper);
    EXPECT_NEAR(pile.upper->m_pPosition->x, 80.0f, 0.5f);
    EXPECT_NEAR(pile.lower->m_pPosition->y, kOnGroundY, scene.World().m_penetrationSlop + 0.05f);
    if (::testing::Test::HasFailure()) return;  // the step checker stops at the first failure
  }
}

TEST(PhysSupportLost, ABrickOnASleepingPileFallsWhenTheBodyUnderItIsDestroyed) {
  SteppedClock clock;
  GameLikeWorld scene;
  Pile pile(scene);
  ASSERT_TRUE(pile.lower->m_asleep && pile.upper->m_asleep) << "the bricks did not settle";

  pile.lower->Destroy();
  ExpectFallsToTheGroundAndRests(scene, pile.upper);
  EXPECT_NEAR(pile.upper->m_pPosition->x, 80.0f, 0.5f);
}

}  // namespace
}  // namespace physics_test
