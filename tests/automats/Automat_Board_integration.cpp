// The paddle driven through its automat over an archive of its templates, in the game's
// physics world, with its input read from the real input objects.
#include <gtest/gtest.h>

#include <cmath>

#include "PaddleSession.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "automats/AutomatClasses.h"
#include "automats/BrickData.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysSphere.h"

namespace paddle_test {
namespace {

// Starting swaps the paddle's colours for white with a diffuse alpha of 0 and keeps the template's
// specular colour in savedSpecular. The fade ends by putting that saved colour back, so it has to
// be taken before the white is written.
TEST_F(PaddleTest, StartsInvisibleAndWhiteWithItsSphereOnTheBallsGroup) {
  CZR_GameObject* paddle = PlacePaddle();
  EXPECT_EQ(paddle->m_state, kBoardAppearing);
  const BoardData& data = Data(paddle);
  EXPECT_EQ(data.RacketMode, kRacketNormal);
  EXPECT_EQ(data.recoilPhase, kBoardNoRecoil);
  EXPECT_FALSE(data.finalFadeStarted);
  EXPECT_EQ(data.savedSpecular.g, kSavedSpecularGreen);
  EXPECT_EQ(data.homePosition[2], 163.0f);
  EXPECT_EQ(Material(paddle).Specular.r, 1.0f);
  EXPECT_EQ(Material(paddle).Specular.g, 1.0f);
  EXPECT_EQ(Material(paddle).Specular.a, 0.5f);
  EXPECT_EQ(Material(paddle).Diffuse.a, 0.0f);
  // The ends wear the paddle's material.
  EXPECT_EQ(Material(ChildOf(paddle, kBoardLeftEnd)).Specular.g, 1.0f);

  auto* body = dynamic_cast<CPhysSphere*>(data.body);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->m_radius, 30.0f);
  EXPECT_EQ(body->GetOwner(), paddle);
  EXPECT_EQ(body->m_group, 5000000);
  EXPECT_EQ(static_cast<std::int32_t>(body->m_pMaterial->m_index), Frame().m_Materials[kMaterialBoard]);
  // The body points at the paddle's own world matrix and holds no copy, so object and body share
  // one matrix for as long as the body exists.
  EXPECT_EQ(body->m_pMatrix, &paddle->m_world);
  EXPECT_EQ(body->m_pPosition->x, 80.0f);
  EXPECT_EQ(body->m_pPosition->z, 163.0f);

  const CVector4& marker = ChildOf(paddle, kBoardMarker)->m_world.Row(3);
  EXPECT_EQ(marker.x, 80.0f);
  EXPECT_EQ(marker.y, 0.0f);
  // The marker lies 2 units beyond the paddle: 163 + 2 = 165. Its height is 0, whatever the
  // paddle's own height.
  EXPECT_EQ(marker.z, 165.0f);
  EXPECT_NE(ChildOf(paddle, kBoardMarker)->Block()->flags & OBJF_MATRIX_SET, 0u);

  // A second start keeps the one body.
  paddle->m_pAutomat->StartObject(paddle);
  EXPECT_EQ(Data(paddle).body, body);
}

// Specular falls from 1 to 0.4 while diffuse alpha rises by 0.0015 per ms. After 59 frames of 10
// ms that is 590 x 0.0015 = 0.885 and the paddle is still appearing. The change to play restores
// the colours, shows the two hidden children and makes the ball.
TEST_F(PaddleTest, FadesInThenHoldsANewBallInFrontOfItsCentre) {
  CZR_GameObject* paddle = PlacePaddle();
  // (1 - 0.4) / 0.001 = 600 ms of fading.
  Frames(paddle, 59, 10.0f);
  EXPECT_EQ(paddle->m_state, kBoardAppearing);
  EXPECT_FALSE(ChildOf(paddle, kBoardHiddenWhileAppearing1)->m_visible);
  EXPECT_FALSE(ChildOf(paddle, kBoardHiddenWhileAppearing2)->m_visible);
  EXPECT_NEAR(Material(paddle).Diffuse.a, 0.885f, 1e-4f);
  EXPECT_EQ(balls_.m_nCount, 0);
  // Two frames bring the total to 610 ms, so the test does not depend on how rounding falls at
  // exactly 600 ms.
  Frames(paddle, 2, 10.0f);
  ASSERT_EQ(paddle->m_state, kBoardInPlay);
  EXPECT_EQ(Material(paddle).Specular.g, kSavedSpecularGreen);
  EXPECT_EQ(Material(paddle).Specular.b, 0.6f);
  EXPECT_EQ(Material(ChildOf(paddle, kBoardRightEnd)).Specular.g, kSavedSpecularGreen);
  EXPECT_TRUE(ChildOf(paddle, kBoardHiddenWhileAppearing1)->m_visible);
  EXPECT_TRUE(ChildOf(paddle, kBoardHiddenWhileAppearing2)->m_visible);

  ASSERT_EQ(balls_.m_nCount, 1);
  CZR_GameObject* ball = balls_.m_ppItems[0];
  EXPECT_EQ(ball->Block()->templateId, WellKnownIds.Ball);
  EXPECT_EQ(ball->m_state, 1);
  EXPECT_EQ(RecordingBall::Record(ball).starts, 1);
  // The ball stands 7 units to the right of the paddle's x of 80 and 6 units in front of its z of
  // 163. Its world matrix must already match in the same frame, or it would be drawn elsewhere
  // first.
  EXPECT_EQ(ball->Block()->position[0], 87.0f);
  EXPECT_EQ(ball->Block()->position[1], 2.0f);
  EXPECT_EQ(ball->Block()->position[2], 157.0f);
  EXPECT_EQ(ball->m_world.Row(3).x, 87.0f);
}

TEST_F(PaddleTest, RunsTheHeldBallsUpdateAfterMovingOnly) {
  CZR_GameObject* paddle = PaddleInPlay();
  CZR_GameObject* held = balls_.m_ppItems[0];
  // This ball is put in the list without the held state 1, so the paddle must tell the two apart
  // by state and not by their being in the list.
  CZR_GameObject* flying = session_->Create("Ball.god");
  balls_.Add(flying);
  Frames(paddle, 3, 16.0f);
  EXPECT_EQ(RecordingBall::Record(held).heldRuns, 3);
  EXPECT_EQ(RecordingBall::Record(flying).heldRuns, 0);
}

// Motion is cut to 80 counts either way and then halved: 200 counts from x 80 give 80 + 40 = 120.
// From x 150, 80 counts would reach 190 and stop at 157. The last case shows that the limit also
// pulls back a paddle that is not being moved.
TEST_F(PaddleTest, MouseMotionCountsUpTo80AtHalfAUnitAndTheCentreStaysWithin3To157) {
  const struct {
    float x;
    std::int32_t motion;
    float expected;
  } cases[] = {
      {80.0f, 200, 120.0f}, {80.0f, -200, 40.0f}, {80.0f, 1, 80.5f},   {80.0f, 0, 80.0f},
      {150.0f, 80, 157.0f}, {10.0f, -80, 3.0f},   {157.0f, 1, 157.0f}, {170.0f, 0, 157.0f},
  };
  CZR_GameObject* paddle = PaddleInPlay();
  for (const auto& c : cases) {
    paddle->Block()->position[0] = c.x;
    // The update does not use up the motion value, so each case writes its own; a value left over
    // would move the paddle again in the next one.
    dinput_.m_MouseMotion[0] = c.motion;
    paddle->CallUpdate(16.0f);
    EXPECT_EQ(paddle->Block()->position[0], c.expected) << c.x << " " << c.motion;
    EXPECT_EQ(Data(paddle).body->m_pPosition->x, c.expected);
  }
}

TEST_F(PaddleTest, TurningTheCameraLeavesTheMouseOutAndTheLimitForThatFrame) {
  CZR_GameObject* paddle = PaddleInPlay();
  Frame().V_Check_Camera = 1;
  input_->m_Buttons[1] = 1;
  paddle->Block()->position[0] = 156.0f;
  // Left in place on purpose: these 80 counts would move the paddle 40 units to the left. They
  // must have no effect while button 1 is held with the camera option on.
  dinput_.m_MouseMotion[0] = -80;
  dinput_.m_JoystickX = 1000;
  paddle->CallUpdate(16.0f);
  // 1000 x 16 x 0.00014 = 2.24 from the joystick alone, past the limit.
  EXPECT_NEAR(paddle->Block()->position[0], 158.24f, 1e-4f);
  // The camera option alone changes nothing.
  input_->m_Buttons[1] = 0;
  dinput_.m_JoystickX = 0;
  paddle->CallUpdate(16.0f);
  // With the button up, the same mouse motion counts again: 158.24 - 40 = 118.24, which is back
  // inside the limits.
  EXPECT_NEAR(paddle->Block()->position[0], 118.24f, 1e-4f);
}

TEST_F(PaddleTest, JoystickHasADeadZoneAndAtLeastTheSpeedOf200) {
  CZR_GameObject* paddle = PaddleInPlay();
  // Resets acceleration and position before each reading, so the results can be compared. A
  // deflection up to 100 gives nothing, and one between 100 and 200 counts as 200: 200 x 10 ms x
  // 0.00014 = 0.28.
  const auto moved = [&](std::int32_t jx, std::int32_t jy) {
    BoardJoystickAcceleration = 1.0f;
    paddle->Block()->position[0] = 80.0f;
    dinput_.m_JoystickX = jx;
    dinput_.m_JoystickY = jy;
    paddle->CallUpdate(10.0f);
    return paddle->Block()->position[0] - 80.0f;
  };
  EXPECT_EQ(moved(100, 0), 0.0f);
  EXPECT_EQ(moved(-100, 0), 0.0f);
  EXPECT_EQ(moved(150, 0), moved(200, 0));
  EXPECT_EQ(moved(-150, 0), moved(-200, 0));
  EXPECT_NEAR(moved(200, 0), 0.28f, 1e-5f);
  // The second axis scales the step of 1000 x 10 x 0.00014 = 1.4. At 300 it is halved to 0.7, at
  // -300 it grows by half to 2.1, and at 299 it is still unchanged.
  EXPECT_NEAR(moved(1000, 300), 0.7f, 1e-5f);
  EXPECT_NEAR(moved(-1000, -300), -2.1f, 1e-5f);
  EXPECT_NEAR(moved(1000, 299), 1.4f, 1e-5f);

  // Within the dead zone the acceleration starts again.
  BoardJoystickAcceleration = 3.0f;
  dinput_.m_JoystickX = 50;
  paddle->CallUpdate(10.0f);
  EXPECT_EQ(BoardJoystickAcceleration, 1.0f);
}

// Each increase adds 0.2 divided by the current factor, so growth slows down: 1 + 0.2 = 1.2, then
// 1.2 + 0.2 / 1.2, about 1.367. The gap must be more than 33 ms, which is why clock values 33 and
// 67 change nothing while 34 and 68 do.
TEST_F(PaddleTest, JoystickAcceleratesEveryMoreThan33MsOfSystemTimeUpTo4) {
  CZR_GameObject* paddle = PaddleInPlay();
  dinput_.m_JoystickX = 1000;
  clock_ = 33;
  paddle->CallUpdate(1.0f);
  EXPECT_EQ(BoardJoystickAcceleration, 1.0f);
  clock_ = 34;
  paddle->CallUpdate(1.0f);
  EXPECT_FLOAT_EQ(BoardJoystickAcceleration, 1.2f);
  EXPECT_EQ(BoardJoystickIncreaseTime, 34u);
  clock_ = 67;
  paddle->CallUpdate(1.0f);
  EXPECT_FLOAT_EQ(BoardJoystickAcceleration, 1.2f);
  clock_ = 68;
  paddle->CallUpdate(1.0f);
  EXPECT_FLOAT_EQ(BoardJoystickAcceleration, 1.2f + 0.2f / 1.2f);
  for (int i = 0; i < 200; ++i) {
    clock_ += 34;
    paddle->Block()->position[0] = 80.0f;
    paddle->CallUpdate(1.0f);
  }
  EXPECT_EQ(BoardJoystickAcceleration, 4.0f);
  // The system clock wraps: the difference still counts.
  BoardJoystickAcceleration = 1.0f;
  // This start lies 16 ms before the 32-bit wrap. At clock 10 the unsigned difference is 26 ms,
  // too short; at 20 it is 36 ms and the factor grows. A signed or plain greater-than comparison
  // of the two times would break this.
  BoardJoystickIncreaseTime = 0xFFFFFFF0u;
  clock_ = 10;
  paddle->CallUpdate(1.0f);
  EXPECT_EQ(BoardJoystickAcceleration, 1.0f);
  clock_ = 20;
  paddle->CallUpdate(1.0f);
  EXPECT_FLOAT_EQ(BoardJoystickAcceleration, 1.2f);
}

TEST_F(PaddleTest, ArrowKeysMoveAtATenthPerMsAndAccelerateAfter50MsUpTo4Point3) {
  CZR_GameObject* paddle = PaddleInPlay();
  const auto step = [&](float ms) {
    paddle->Block()->position[0] = 80.0f;
    paddle->CallUpdate(ms);
    return paddle->Block()->position[0] - 80.0f;
  };
  // Key 39 is the right arrow and 37 the left. Five steps of 10 ms at 0.1 per ms move 1 unit each
  // and use up the 50 ms; the sixth already runs with factor 1.2.
  input_->m_Keys[39] = 1;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(step(10.0f), 1.0f, 1e-5f) << i;
  EXPECT_NEAR(step(10.0f), 1.2f, 1e-5f);
  for (int i = 0; i < 200; ++i) step(10.0f);
  EXPECT_EQ(BoardKeyAcceleration, 4.3f);
  EXPECT_NEAR(step(10.0f), 4.3f, 1e-5f);
  // Both keys: the right one wins.
  input_->m_Keys[37] = 1;
  EXPECT_GT(step(10.0f), 0.0f);
  // Changing direction without a pause keeps the factor of 4.3. It falls back to 1 only in a frame
  // with neither key down.
  input_->m_Keys[39] = 0;
  EXPECT_NEAR(step(10.0f), -4.3f, 1e-5f);
  // Letting go starts over.
  input_->m_Keys[37] = 0;
  EXPECT_EQ(step(10.0f), 0.0f);
  EXPECT_EQ(BoardKeyAcceleration, 1.0f);
  EXPECT_EQ(BoardKeyTime, 0.0f);
  input_->m_Keys[37] = 1;
  EXPECT_NEAR(step(10.0f), -1.0f, 1e-5f);
}

TEST_F(PaddleTest, ARecoilPushesThePaddleBackAndItReturnsWithin314Ms) {
  CZR_GameObject* paddle = PaddleInPlay();
  EXPECT_EQ(paddle->Block()->position[2], 163.0f);
  // A phase of 0 starts the recoil. The push is 2 x sin(phase x 0.01): 2 x sin(1) after 100 ms,
  // the full 2 units near 157 ms, and over at 315 ms, just past pi / 0.01 = 314.16.
  Data(paddle).recoilPhase = 0.0f;
  paddle->CallUpdate(100.0f);
  EXPECT_FLOAT_EQ(paddle->Block()->position[2], 163.0f + 2.0f * std::sin(1.0f));
  paddle->CallUpdate(57.0f);
  EXPECT_NEAR(paddle->Block()->position[2], 165.0f, 1e-3f);
  // The marker follows one frame behind the push.
  EXPECT_FLOAT_EQ(ChildOf(paddle, kBoardMarker)->m_world.Row(3).z, 165.0f + 2.0f * std::sin(1.0f));
  paddle->CallUpdate(158.0f);
  EXPECT_EQ(paddle->Block()->position[2], 163.0f);
}

TEST_F(PaddleTest, BobsAndRollsAroundItsHome) {
  CZR_GameObject* paddle = PaddleInPlay();
  // The clock is read before the update because it need not start at 0. Height and roll use the
  // one clock with different divisors, so a bob takes about 1257 ms and a roll about 2827 ms.
  const float bob = Data(paddle).bobClock;
  paddle->CallUpdate(100.0f);
  EXPECT_FLOAT_EQ(paddle->Block()->position[1], 3.0f + 0.3f * std::sin((bob + 100.0f) * 0.005f));
  EXPECT_NEAR(paddle->Block()->angles[2], 0.05f * std::sin((bob + 100.0f) / 450.0f), 1e-6f);
}

TEST_F(PaddleTest, RacketModesMoveTheEndsAndTheWidthFollowsThem) {
  const struct {
    std::uint16_t mode;
    float left;
    float right;
  } cases[] = {
      {kRacketNarrow, kLeftEnd + 3, kRightEnd - 3}, {kRacketNormal, kLeftEnd, kRightEnd},
      {kRacketWide, kLeftEnd - 2, kRightEnd + 2},   {kRacketWidest, kLeftEnd - 4, kRightEnd + 4},
  };
  CZR_GameObject* paddle = PaddleInPlay();
  // The width is kept in the template's header and not in the object, so whoever reads the
  // template sees the paddle's current width. Here it is the distance between the ends plus 20,
  // hence 6 less than normal when narrow and 8 more when widest.
  const float* width = &paddle->m_pTemplate->m_header.boxSize[0];
  for (const auto& c : cases) {
    Data(paddle).RacketMode = c.mode;
    // The ends glide and do not jump. 48000 ms of frames give them ample time to come within 0.01
    // of the target.
    Frames(paddle, 3000, 16.0f);
    const float left = ChildOf(paddle, kBoardLeftEnd)->Block()->position[0];
    const float right = ChildOf(paddle, kBoardRightEnd)->Block()->position[0];
    EXPECT_NEAR(left, c.left, 0.01f) << c.mode;
    EXPECT_NEAR(right, c.right, 0.01f) << c.mode;
    EXPECT_FLOAT_EQ(*width, right - left + 20.0f) << c.mode;
  }
  // A mode the paddle does not know leaves the ends where they are.
  Data(paddle).RacketMode = 3;
  const float left = ChildOf(paddle, kBoardLeftEnd)->Block()->position[0];
  Frames(paddle, 10, 16.0f);
  EXPECT_EQ(ChildOf(paddle, kBoardLeftEnd)->Block()->position[0], left);
}

TEST_F(PaddleTest, TheEndsGlideAtMost0Point1PerFrame) {
  CZR_GameObject* paddle = PaddleInPlay();
  Data(paddle).RacketMode = kRacketWidest;
  paddle->CallUpdate(16.0f);
  EXPECT_FLOAT_EQ(ChildOf(paddle, kBoardLeftEnd)->Block()->position[0], kLeftEnd - 0.024f);
  EXPECT_FLOAT_EQ(ChildOf(paddle, kBoardRightEnd)->Block()->position[0], kRightEnd + 0.024f);
  // In 16 ms the ends moved 0.024, which is 0.0015 per ms. At that rate 500 ms would give about
  // 0.75, but one frame may add no more than 0.1, so the total is 0.124.
  paddle->CallUpdate(500.0f);
  EXPECT_FLOAT_EQ(ChildOf(paddle, kBoardLeftEnd)->Block()->position[0], kLeftEnd - 0.124f);
}

TEST_F(PaddleTest, TheMagnetShowsExactlyWhileItsPrizeRuns) {
  CZR_GameObject* paddle = PaddleInPlay();
  CZR_GameObject* magnet = ChildOf(paddle, kBoardMagnet);
  paddle->CallUpdate(16.0f);
  EXPECT_FALSE(magnet->m_visible);
  MagnetActive = 1;
  paddle->CallUpdate(16.0f);
  EXPECT_TRUE(magnet->m_visible);
  // The magnet's first scale factor is worked out from the right end's offset plus 10, so it
  // changes with the racket mode.
  EXPECT_FLOAT_EQ(magnet->m_scale[0], (kRightEnd + 10.0f) * 0.04f);
  MagnetActive = 0;
  paddle->CallUpdate(16.0f);
  EXPECT_FALSE(magnet->m_visible);
}

// The cooldown is negative while it runs and counts upwards: -30, -14, 2. The first value that is
// not negative stays as it is; it is neither set to 0 nor raised further.
TEST_F(PaddleTest, TheWeaponCooldownRunsOutByTheFrameTime) {
  CZR_GameObject* paddle = PaddleInPlay();
  WeaponCooldown = -30.0f;
  paddle->CallUpdate(16.0f);
  EXPECT_EQ(WeaponCooldown, -14.0f);
  paddle->CallUpdate(16.0f);
  EXPECT_EQ(WeaponCooldown, 2.0f);
  paddle->CallUpdate(16.0f);
  EXPECT_EQ(WeaponCooldown, 2.0f);
}

// What the ball does to the paddle when the last ball is lost.
void LoseLife(CZR_GameObject* paddle) {
  paddle->m_state = kBoardDying;
  paddle->m_visible = false;
  // The clock has to start at 0 here, because the paddle measures the 1200 ms of its death from
  // it.
  BoardDataOf(paddle)->deathClock = 0.0f;
  LivesLeft -= 1;
}

TEST_F(PaddleTest, AfterADeathItComesBackAt80After1200MsAndFadesInWithANewBall) {
  CZR_GameObject* paddle = PaddleInPlay();
  paddle->Block()->position[0] = 30.0f;
  LoseLife(paddle);
  // Twelve frames make exactly 1200 ms, which is not yet enough. The single millisecond after them
  // takes the clock past the limit.
  Frames(paddle, 12, 100.0f);
  EXPECT_EQ(paddle->m_state, kBoardDying);
  EXPECT_FALSE(paddle->m_visible);
  EXPECT_EQ(Frame().m_bGameOver, 0);
  paddle->CallUpdate(1.0f);
  EXPECT_EQ(paddle->m_state, kBoardAppearing);
  EXPECT_TRUE(paddle->m_visible);
  EXPECT_EQ(paddle->Block()->position[0], 80.0f);
  EXPECT_EQ(Material(paddle).Specular.g, 1.0f);
  EXPECT_EQ(Material(paddle).Diffuse.a, 0.0f);
  EXPECT_EQ(Data(paddle).savedSpecular.g, kSavedSpecularGreen);
  EXPECT_EQ(Material(ChildOf(paddle, kBoardLeftEnd)).Specular.g, 1.0f);
  Frames(paddle, 61, 10.0f);
  EXPECT_EQ(paddle->m_state, kBoardInPlay);
  // Two balls, because the test took away only the paddle's life: the first ball is still in the
  // list when the new one is added.
  EXPECT_EQ(balls_.m_nCount, 2);
  EXPECT_EQ(Material(paddle).Specular.g, kSavedSpecularGreen);
}

TEST_F(PaddleTest, WithNoLifeLeftTheGameIsLostAndTheFinalFadeStartsAfter1200Ms) {
  CZR_GameObject* paddle = PaddleInPlay();
  LivesLeft = 0;
  LoseLife(paddle);  // wraps below zero
  // The game counts as lost from the first dying frame, while the fade waits for the death clock
  // to pass 1200 ms: 100 + 1100 is not enough, 1 more is.
  paddle->CallUpdate(100.0f);
  EXPECT_EQ(Frame().m_bGameOver, 1);
  EXPECT_EQ(Frame().m_pFade, nullptr);
  Frames(paddle, 11, 100.0f);
  EXPECT_EQ(Frame().m_pFade, nullptr);
  paddle->CallUpdate(1.0f);
  CZR_GameObject* fade = Frame().m_pFade;
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->Block()->templateId, session_->names.IdByName("Ob_Fade.god"));
  EXPECT_EQ(Material(fade).Diffuse.a, 0.0f);
  EXPECT_EQ(fade->m_state, 1);
  EXPECT_TRUE(Data(paddle).finalFadeStarted);
  // The paddle stays dying and makes no second fade.
  Frames(paddle, 20, 100.0f);
  EXPECT_EQ(paddle->m_state, kBoardDying);
  EXPECT_EQ(Frame().m_pFade, fade);
  // The clock stops at 1201 once the fade has started, although another 2000 ms of frames have
  // gone by. The finalFadeStarted flag keeps a second fade from being made.
  EXPECT_EQ(Data(paddle).deathClock, 1201.0f);
}

TEST_F(PaddleTest, APaddleWithoutChildrenOrMaterialStillPlays) {
  CZR_GameObject* paddle = PlacePaddle("Ob_BoardBare.god");
  // Nothing to fade: it appears at once.
  paddle->CallUpdate(16.0f);
  EXPECT_EQ(paddle->m_state, kBoardInPlay);
  EXPECT_EQ(balls_.m_nCount, 1);
  MagnetActive = 1;
  Data(paddle).RacketMode = kRacketWidest;
  dinput_.m_MouseMotion[0] = 30;
  paddle->CallUpdate(16.0f);
  // 30 counts of mouse motion at half a unit each: 80 + 15 = 95. Movement must not depend on ends,
  // marker, magnet or material being there.
  EXPECT_EQ(paddle->Block()->position[0], 95.0f);
  LoseLife(paddle);
  Frames(paddle, 13, 100.0f);
  EXPECT_EQ(paddle->m_state, kBoardAppearing);
}

class PaddleWithoutBallOrFade : public PaddleTest {
 protected:
  void SetUp() override { Open({.ball = false, .fade = false}); }
};

TEST_F(PaddleWithoutBallOrFade, AppearsAndDiesWithoutTheTemplatesItCreates) {
  CZR_GameObject* paddle = PaddleInPlay();
  EXPECT_EQ(balls_.m_nCount, 0);
  LivesLeft = 0;
  LoseLife(paddle);
  Frames(paddle, 13, 100.0f);
  EXPECT_EQ(Frame().m_bGameOver, 1);
  EXPECT_EQ(Frame().m_pFade, nullptr);
  // The flag is set even though no fade could be made, so the missing template does not lead to a
  // new attempt in each later frame.
  EXPECT_TRUE(Data(paddle).finalFadeStarted);
}

TEST(PaddleRegistry, TheGameRegistersThePaddleUnderItsName) {
  bool found = false;
  for (const AutomatClass& automatClass : kGameAutomatClasses) {
    if (std::string(automatClass.name) == "Automat_Board") found = automatClass.create != nullptr;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace paddle_test
