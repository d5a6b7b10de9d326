// The caught prizes' effects and their HUD frames over the prize fixture's archive.
#include <gtest/gtest.h>

#include "Kernel/ZR_GameState.h"
#include <cmath>

#include "automats/Automat_Ball.h"
#include "automats/Automat_Board.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/BoardWeapon.h"
#include "automats/PrizeEffects.h"
#include "automats/PrizeModes.h"
#include "PrizeFixture.h"

namespace {

using prize_fixture::PrizeTest;

// Checks caught prizes on two levels: the step functions that turn a mode into the next mode and a
// frame action, and the whole effect over a session. There, Catch creates a prize and applies it,
// which changes the global modes, the paddle's record and the list of HUD frames. Run then lets
// the frames slide in, count down and, on expiry, undo their effect. Tests write a frame's
// remaining value directly instead of playing through its full time.
TEST(PrizeModes, RacketAndBallSizeStepTheirModesAndFrames) {
  struct RacketCase {
    bool wider;
    std::uint16_t from;
    RacketStep step;
  };
  // Racket modes are 1, 2, 4 and 8: wider doubles up to 8, narrower halves down to 1. Reaching 2
  // from either side ends the opposite prize's frame, while 8 to 4 touches no frame because the
  // racket is still wide. Values outside the series, such as 3 or 0, come back unchanged.
  const RacketCase racket[] = {
      {true, 1, {2, FrameAction::kEndOpposite}},  {true, 2, {4, FrameAction::kShow}},
      {true, 4, {8, FrameAction::kRefill}},       {true, 8, {8, FrameAction::kRefill}},
      {true, 3, {3, FrameAction::kNone}},         {false, 1, {1, FrameAction::kRefill}},
      {false, 2, {1, FrameAction::kShow}},        {false, 4, {2, FrameAction::kEndOpposite}},
      {false, 8, {4, FrameAction::kNone}},        {false, 0, {0, FrameAction::kNone}},
  };
  for (const RacketCase& c : racket) {
    const RacketStep step = c.wider ? RacketIncreaseStep(c.from) : RacketDecreaseStep(c.from);
    EXPECT_EQ(step.mode, c.step.mode) << c.wider << " from " << c.from;
    EXPECT_EQ(step.frame, c.step.frame) << c.wider << " from " << c.from;
  }
  struct SizeCase {
    bool bigger;
    float from;
    SizeStep step;
  };
  // Ball size modes run from -1 to 2 in steps of one. Returning to 0 ends the opposite frame, a
  // step at the limit only refills, and 2 down to 1 needs no frame action. Values such as 0.5 or 3
  // are left as they are.
  const SizeCase size[] = {
      {true, 0.0f, {1.0f, FrameAction::kShow}},     {true, -1.0f, {0.0f, FrameAction::kEndOpposite}},
      {true, 1.0f, {2.0f, FrameAction::kRefill}},   {true, 2.0f, {2.0f, FrameAction::kRefill}},
      {true, 0.5f, {0.5f, FrameAction::kNone}},     {false, 0.0f, {-1.0f, FrameAction::kShow}},
      {false, -1.0f, {-1.0f, FrameAction::kRefill}}, {false, 1.0f, {0.0f, FrameAction::kEndOpposite}},
      {false, 2.0f, {1.0f, FrameAction::kNone}},    {false, 3.0f, {3.0f, FrameAction::kNone}},
  };
  for (const SizeCase& c : size) {
    const SizeStep step = c.bigger ? BallUpStep(c.from) : BallDownStep(c.from);
    EXPECT_EQ(step.mode, c.step.mode) << c.bigger << " from " << c.from;
    EXPECT_EQ(step.frame, c.step.frame) << c.bigger << " from " << c.from;
  }
}

TEST(PrizeFrameCaption, ShowsTheWholePartOfTheRemainderPlusOne) {
  EXPECT_EQ(FrameCaptionNumber(29.5f), 30);
  EXPECT_EQ(FrameCaptionNumber(0.5f), 1);
  EXPECT_EQ(FrameCaptionNumber(19.0f), 20);
  // Tells rounding down from cutting off: -0.5 rounds down to -1 and gives 0, while cutting off
  // would give 1.
  EXPECT_EQ(FrameCaptionNumber(-0.5f), 0);
}

class PrizeEffects : public PrizeTest {
 protected:
  void SetUp() override {
    PrizeTest::SetUp();
    board_->m_pAutomatData = new BoardData;
    // The real ball automat is needed here, because the three-ball test reads BallData from the
    // balls it creates.
    session_->Register("Automat_Ball", new Automat_Ball(&frame()));
    BallSizeMode = 0.0f;
    LivesLeft = 2;
  }
  void TearDown() override {
    // The mode is global and would otherwise carry over into later tests.
    BallSizeMode = 0.0f;
    PrizeTest::TearDown();
  }

  BoardData& Board() { return *BoardDataOf(board_); }
  // The effect of a caught prize of the kind.
  void Catch(PrizeKind kind) {
    // The name table is indexed by the enum's value, so its order must follow PrizeKind.
    CZR_GameObject* prize = session_->Create(prize_fixture::kPrizeTemplates[static_cast<int>(kind)]);
    ApplyPrizeEffect(prize, kind);
  }
  CZR_GameObject* Frame(PrizeKind kind) { return FindPrizeFrame(&frame(), PrizeTemplate(kind)); }
  // Every listed frame's handler for the time.
  void Run(float ms) {
    // Runs backwards because a handler can take its own frame off the list; going upwards, the
    // frame after it would move into its place and be skipped. The signed index also makes an
    // empty list end at once.
    for (int i = hudFrames_.m_nCount - 1; i >= 0; --i) {
      CZR_GameObject* hud = hudFrames_.m_ppItems[i];
      hud->m_pAutomat->Handler(hud->m_state)(hud, ms);
    }
  }
};

TEST_F(PrizeEffects, FramesStackDownTheScreenAndCloseUpWhenTheFirstLeaves) {
  Catch(PrizeKind::kMagnet);
  Catch(PrizeKind::kRacketIncrease);
  Catch(PrizeKind::kBallUp);
  Catch(PrizeKind::kBallBar);
  ASSERT_EQ(hudFrames_.m_nCount, 4);
  // Each new frame stands 96 units below the one before: 250, 154, 58, -38.
  const float stacked[] = {250.0f, 154.0f, 58.0f, -38.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hudFrames_.m_ppItems[i]->Block()->position[1], stacked[i]);
  EXPECT_EQ(MagnetActive, 1);
  EXPECT_EQ(Board().RacketMode, kRacketWide);
  EXPECT_EQ(BallSizeMode, 1.0f);
  EXPECT_EQ(BarrierActive, 1);

  Run(100.0f);
  EXPECT_EQ(hudFrames_.m_ppItems[0]->Block()->position[0], kFrameInsideX);
  EXPECT_EQ(hudFrames_.m_ppItems[0]->m_state, kFrameCounting);
  Catch(PrizeKind::kMagnet);
  EXPECT_EQ(hudFrames_.m_nCount, 4) << "a second catch restarts the frame";
  EXPECT_EQ(PrizeFrameDataOf(Frame(PrizeKind::kMagnet))->remaining, kMagnetSeconds);

  // The remainder is in seconds and Run takes milliseconds: 0.01 s is left and 20 ms pass, so the
  // frame expires in this one run.
  PrizeFrameDataOf(hudFrames_.m_ppItems[0])->remaining = 0.01f;
  Run(20.0f);
  EXPECT_EQ(MagnetActive, 0) << "the magnet's expiry undoes it";
  EXPECT_EQ(Frame(PrizeKind::kMagnet), nullptr) << "a frame sliding out counts as gone";
  Run(100.0f);
  ASSERT_EQ(hudFrames_.m_nCount, 3);
  // Two seconds in small steps let the three remaining frames move up; they only have to come
  // within 2 units of their places.
  for (int step = 0; step < 100; ++step) Run(20.0f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(hudFrames_.m_ppItems[i]->Block()->position[1], stacked[i], 2.0f) << i;
}

TEST_F(PrizeEffects, RacketPrizesEndTheOppositeFrameWithoutItsUndo) {
  // From widest to wide is the step without a frame action, so the list stays empty.
  Board().RacketMode = kRacketWidest;
  Catch(PrizeKind::kRacketDecrease);
  EXPECT_EQ(Board().RacketMode, kRacketWide);
  EXPECT_EQ(hudFrames_.m_nCount, 0);

  Board().RacketMode = kRacketNormal;
  Catch(PrizeKind::kRacketDecrease);
  ASSERT_NE(Frame(PrizeKind::kRacketDecrease), nullptr);
  // Steps the mode from narrow back to normal and ends the decrease frame. That frame's own undo
  // must not run as well, or the mode would be stepped twice.
  Catch(PrizeKind::kRacketIncrease);
  EXPECT_EQ(Board().RacketMode, kRacketNormal);
  EXPECT_EQ(Frame(PrizeKind::kRacketDecrease), nullptr);
  EXPECT_EQ(Frame(PrizeKind::kRacketIncrease), nullptr);
}

TEST_F(PrizeEffects, ACaughtLifeAddsALifeAndItsSoundLater) {
  Catch(PrizeKind::kLife);
  EXPECT_EQ(LivesLeft, 3);
  EXPECT_EQ(GlobalDelayedSound1, 20);
}

TEST_F(PrizeEffects, TheArmedWeaponIsRefilledAndAnotherKindIsArmedAnew) {
  Catch(PrizeKind::kWeaponGun);
  ASSERT_EQ(hudFrames_.m_nCount, 1);
  PrizeFrameData* gun = PrizeFrameDataOf(hudFrames_.m_ppItems[0]);
  EXPECT_TRUE(gun->countsCharges);
  // A full gun holds 19 in the counter and shows 20, since the caption adds one to the whole part.
  EXPECT_EQ(gun->remaining, 19.0f);
  EXPECT_EQ(FrameCaptionNumber(gun->remaining), 20);
  EXPECT_NE(gun->icon, nullptr) << "the Gun frame shows its icon";
  EXPECT_EQ(Board().WeaponKind, kWeaponGun);
  // The paddle points into the frame's record, so both use one counter and the pointer is good
  // only as long as that record exists.
  EXPECT_EQ(Board().weaponCharges, &gun->remaining);

  gun->remaining = 3.0f;
  Catch(PrizeKind::kWeaponGun);
  EXPECT_EQ(hudFrames_.m_nCount, 1);
  EXPECT_EQ(gun->remaining, 19.0f);

  Catch(PrizeKind::kWeaponCannon);
  ASSERT_EQ(hudFrames_.m_nCount, 2);
  // The replaced gun frame stays in the list while it slides out, which is why the count is two.
  EXPECT_EQ(hudFrames_.m_ppItems[0]->m_state, kFrameLeaving);
  PrizeFrameData* cannon = PrizeFrameDataOf(hudFrames_.m_ppItems[1]);
  EXPECT_EQ(Board().WeaponKind, kWeaponCannon);
  EXPECT_EQ(Board().weaponCharges, &cannon->remaining);

  // A gun caught while its old frame slides out arms anew instead of refilling the old one.
  Catch(PrizeKind::kWeaponGun);
  EXPECT_EQ(Board().WeaponKind, kWeaponGun);
  // The new gun frame comes third, as the old one is still sliding out and is not found for a
  // refill.
  ASSERT_EQ(hudFrames_.m_nCount, 3);
  EXPECT_EQ(Board().weaponCharges, &PrizeFrameDataOf(hudFrames_.m_ppItems[2])->remaining);
}

TEST_F(PrizeEffects, AWeaponFrameThatGoesTakesThePaddlesChargesWithIt) {
  Catch(PrizeKind::kWeaponRocket);
  ASSERT_NE(Board().weaponCharges, nullptr);
  Run(100.0f);
  // Stands for the last charge being spent: a weapon frame ends below zero. The next run sets it
  // leaving, and the run after that removes it and clears the paddle's pointer and weapon kind.
  PrizeFrameDataOf(hudFrames_.m_ppItems[0])->remaining = -0.5f;
  Run(20.0f);
  EXPECT_EQ(hudFrames_.m_ppItems[0]->m_state, kFrameLeaving);
  Run(100.0f);
  EXPECT_EQ(hudFrames_.m_nCount, 0);
  EXPECT_EQ(Board().weaponCharges, nullptr);
  EXPECT_EQ(Board().WeaponKind, kWeaponNone);
}

TEST_F(PrizeEffects, TheBallistickEndsTheWeaponFramesAndKeepsTheChargesReference) {
  Catch(PrizeKind::kWeaponCaseShot);
  float* charges = Board().weaponCharges;
  Catch(PrizeKind::kWeaponBallistick);
  EXPECT_EQ(Board().WeaponKind, kWeaponBigRocket);
  EXPECT_EQ(hudFrames_.m_ppItems[0]->m_state, kFrameLeaving);
  // Compares the pointer, not the number of charges: the leaving frame is still listed, and the
  // paddle goes on referring to its counter.
  EXPECT_EQ(Board().weaponCharges, charges);
}

TEST_F(PrizeEffects, ThreeBallMakesTwoBallsOneBelowTheLimitAndNoneAtIt) {
  Catch(PrizeKind::kThreeBall);
  EXPECT_EQ(balls_.m_nCount, 0) << "no ball to copy";
  const struct {
    // The limit is ten balls. Eight gain two, nine gain only one, and ten gain none.
    std::uint16_t before, after;
  } cases[] = {{1, 3}, {8, 10}, {9, 10}, {10, 10}};
  for (const auto& c : cases) {
    while (balls_.m_nCount < c.before) {
      CZR_GameObject* ball = session_->Create("Ball.god");
      ball->m_pAutomat->StartObject(ball);
      balls_.Add(ball);
    }
    Catch(PrizeKind::kThreeBall);
    EXPECT_EQ(balls_.m_nCount, c.after) << "from " << c.before;
    // Holds for the balls that were there before the catch as well as for the copies.
    for (std::uint16_t i = 0; i < balls_.m_nCount; ++i) EXPECT_TRUE(BallDataOf(balls_.m_ppItems[i])->needsBody);
    while (balls_.m_nCount > 0) balls_.RemoveAt(0);
  }
}

TEST_F(PrizeEffects, TheMagnetsExpiryLaunchesHeldBallsAlsoFromAPaddleOfNoWidth) {
  // Moving this child leaves the paddle no width. A launch direction divided by that width would
  // become infinite or NaN, which the isfinite check below would show.
  AttachedChild(board_, 1)->Block()->position[0] = -7.0f;
  // A brick template serves as the ball: its record, state and world matrix are set by hand, so no
  // ball automat has to run first.
  CZR_GameObject* ball = session_->Create("Ob_Brick.god");
  ball->m_pAutomatData = new BallData;
  ball->m_state = kBallHeld;
  ball->m_world = CMatrix4::Identity();
  // Three units to the right of the paddle's x, so the launch is expected to lean towards positive
  // x while it heads towards negative z.
  ball->m_world.Row(3).Set(prize_fixture::kBoardX + 3.0f, 5.0f, prize_fixture::kBoardZ, 1.0f);
  balls_.Add(ball);
  Catch(PrizeKind::kMagnet);
  Run(100.0f);
  PrizeFrameDataOf(hudFrames_.m_ppItems[0])->remaining = 0.01f;
  Run(20.0f);
  EXPECT_EQ(ball->m_state, kBallFlying);
  const CVector4& direction = BallDataOf(ball)->direction;
  EXPECT_TRUE(std::isfinite(direction.x) && std::isfinite(direction.z)) << direction.x;
  EXPECT_GT(direction.x, 0.0f);
  EXPECT_LT(direction.z, 0.0f);
  balls_.RemoveAt(0);
}

}  // namespace
