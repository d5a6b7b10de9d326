// The bricks' hit rules over real parts: hits wait 100 ms and then apply once, the won
// level holds them, switches keep their hold times, and a destroyed brick goes in order:
// sound and score, explosion, pose kept without its body, shadow shown, leave step, count.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BrickFixture.h"
#include "automats/BrickHit.h"
#include "automats/Brick_Automat.h"
#include "physics/PhysRotation.h"

namespace brick_test {
namespace {

using BrickHits = BrickTest;

// The passes add up to 60 + 30 + 10 = 100 ms. The second strike replaces the amount but does not
// restart the clock, so the hits apply in the third pass and 5 hit points become 3.
TEST_F(BrickHits, StrikesWithinTheDelaySetThePendingHitsAndApplyOnceWithOneSoundAndOneScore) {
  CZR_GameObject* brick = Brick("Ob_Brick.god");
  BrickData& data = Data(brick);
  data.hitPoints = 5;
  data.pendingHits = 1;
  Brick_Automat::OnActive(brick, 60.0f);
  EXPECT_EQ(data.hitPoints, 5);
  EXPECT_EQ(HeardAny(), 0);
  // A second strike within the 100 ms sets the hits: 2, not 1 + 2.
  data.pendingHits = 2;
  Brick_Automat::OnActive(brick, 30.0f);
  EXPECT_EQ(data.hitPoints, 5);
  Brick_Automat::OnActive(brick, 10.0f);
  EXPECT_EQ(data.hitPoints, 3);
  EXPECT_EQ(data.pendingHits, 0);
  EXPECT_EQ(data.hitClock, 0.0f);
  EXPECT_EQ(Heard(BrickSound::kBrickHit), 1);
  EXPECT_EQ(HeardAny(), 1);
  EXPECT_EQ(GlobalGameScore, BrickScoreTable[kScoreDamage]);
  // The brick still has hit points left, so it keeps its body and stays in play.
  EXPECT_NE(data.body, nullptr);
  // With nothing pending the clock stands still.
  Brick_Automat::OnActive(brick, 500.0f);
  EXPECT_EQ(data.hitClock, 0.0f);
  // The damage score is 1, and the idle 500 ms add nothing to it.
  EXPECT_EQ(GlobalGameScore, 1);
}

// No hit is pending here; having no hit points is enough to run the clock. After 99 ms the brick
// still stands, and the next millisecond completes the 100.
TEST_F(BrickHits, ABrickWithoutHitPointsIsDestroyedAHundredMillisecondsAfterItStarts) {
  CZR_GameObject* brick = Brick("Ob_Brick.god");
  Data(brick).hitPoints = 0;
  Brick_Automat::OnActive(brick, 99.0f);
  EXPECT_FALSE(Data(brick).leaving);
  Brick_Automat::OnActive(brick, 1.0f);
  EXPECT_TRUE(Data(brick).leaving);
  EXPECT_EQ(GlobalGameScore, BrickScoreTable[kScoreBrickDestroyed]);
}

TEST_F(BrickHits, TheWonLevelHoldsThePendingHitsUntilItIsOver) {
  CZR_GameObject* brick = Brick("Ob_Brick.god");
  BrickData& data = Data(brick);
  data.pendingHits = 1;
  frame().m_bLevelWon = 1;
  Brick_Automat::OnActive(brick, 500.0f);
  // BrickHit is also called directly, so the hold is shown to be in the hit rule itself and not
  // only in the pass that leads to it.
  BrickHit(&automat_, brick, 500.0f);
  EXPECT_EQ(data.pendingHits, 1);
  EXPECT_EQ(data.hitClock, 0.0f);
  EXPECT_FALSE(data.leaving);
  EXPECT_EQ(GlobalGameScore, 0);
  EXPECT_EQ(HeardAny(), 0);
  frame().m_bLevelWon = 0;
  // The clock stood at zero during the won level, so the 1000 ms spent there do not count and the
  // brick needs a full 100 ms from here.
  Brick_Automat::OnActive(brick, 100.0f);
  EXPECT_TRUE(data.leaving);
  EXPECT_EQ(GlobalGameScore, 5);
}

TEST_F(BrickHits, UndestroyableBricksSoundByKindReportTheImpactAndNeverBreak) {
  struct Case {
    const char* templateName;
    std::uint32_t flags;
    BrickSound sound;
  };
  // The last three rows have the same flags and differ only by template, so the template picks the
  // door and gate sounds and the crusher gets the general machine sound. Glass is chosen by its
  // flag, whatever the template.
  const Case cases[] = {
      {"Ob_Brick.god", 0, BrickSound::kBlockHit},
      {"Ob_Brick.god", OBJF_MACHINERY | OBJF_GLASS, BrickSound::kGlassHit},
      {"Ob_Machine_DOOR_Left.god", OBJF_MACHINERY, BrickSound::kDoorHit},
      {"Ob_Machine_Tel_GateRedEnter.god", OBJF_MACHINERY, BrickSound::kGateHit},
      {"Ob_Mashine_Crusher.god", OBJF_MACHINERY, BrickSound::kMachineHit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    Silence();
    CZR_GameObject* brick = Brick(c.templateName);
    brick->Block()->flags |= c.flags;
    BrickData& data = Data(brick);
    data.undestroyable = true;
    // With no hit points an ordinary brick would go after 100 ms; the 500 ms pass below shows that
    // this one stays.
    data.hitPoints = 0;
    data.pendingHits = 3;
    // One millisecond is enough: an undestroyable brick answers a hit at once, without the 100 ms
    // wait.
    Brick_Automat::OnActive(brick, 1.0f);
    EXPECT_EQ(Heard(c.sound), 1);
    EXPECT_EQ(HeardAny(), 1);
    EXPECT_TRUE(data.impactReported);
    EXPECT_EQ(data.pendingHits, 0);
    Brick_Automat::OnActive(brick, 500.0f);
    EXPECT_FALSE(data.leaving);
    // An explosion's hit is silent once.
    Silence();
    data.muteNextHit = true;
    data.pendingHits = 10;
    BrickHit(&automat_, brick, 1.0f);
    EXPECT_EQ(HeardAny(), 0);
    // The mute is used up by the hit it silences, so the next hit is heard again.
    EXPECT_FALSE(data.muteNextHit);
  }
  // The total is checked after all rows, as hits on undestroyable bricks never score.
  EXPECT_EQ(GlobalGameScore, 0);
}

TEST_F(BrickHits, SwitchesKeepTheirHoldTimes) {
  struct Case {
    float hold;
    bool startOn;
    // after one applied hit
    bool onAfterHit;
    int soundsOfHit;
    // after the hold time has run (one pass of 250 ms, then one more of 100 ms)
    bool onAfter250;
    bool onAfter350;
    int score;
  };
  // A change of state scores 5 for a timed switch, whether thrown or falling back. In the first
  // row the hit gives 5 and the fall after 300 ms another 5, making 10; in the second only the
  // fall counts. A toggle scores nothing. The negative hold turns on silently without score and
  // earns its 5 when it falls back.
  const Case cases[] = {
      {300.0f, false, true, 1, true, false, 10},  // on with a sound, off again after 300 ms
      {300.0f, true, true, 0, true, false, 5},    // already on: the hit does nothing
      {0.0f, false, true, 0, true, true, 0},      // a toggle, silent
      {0.0f, true, false, 0, false, false, 0},
      {-1.0f, false, true, 0, false, false, 5},   // falls back at its next pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hold " << c.hold << " on " << c.startOn);
    Silence();
    GlobalGameScore = 0;
    CZR_GameObject* brick = Brick("Ob_Machine_SwitchRed.god");
    brick->Block()->flags = OBJF_BODY_MATRIX | OBJF_MACHINERY | OBJF_SWITCH;
    // For a switch, energyLimit is the hold time in milliseconds; zero makes it a toggle, and a
    // negative value lets it fall back at the next pass.
    brick->Block()->energyLimit = c.hold;
    BrickData& data = Data(brick);
    data.undestroyable = data.machine = data.isSwitch = true;
    data.switchOn = c.startOn;
    // Frame and state must agree from the start, since the checks below expect frame 1 for on and
    // 0 for off.
    brick->m_frameIndex = c.startOn ? 1 : 0;
    const float leverX = brick->m_world.Row(0).x;
    data.pendingHits = 1;
    // No time passes in this call, so the state checked next is the work of the hit alone and not
    // of the hold clock.
    BrickHit(&automat_, brick, 0.0f);
    EXPECT_EQ(data.switchOn, c.onAfterHit);
    EXPECT_EQ(brick->m_frameIndex, c.onAfterHit ? 1 : 0);
    EXPECT_EQ(Heard(BrickSound::kSwitchThrown), c.soundsOfHit);
    // The lever is turned by mirroring the first matrix row, so its sign flips with a change of
    // state and must stay as it was when the hit changes nothing.
    if (c.onAfterHit != c.startOn) {
      EXPECT_EQ(brick->m_world.Row(0).x, -leverX);
    }
    Brick_Automat::OnActive(brick, 250.0f);
    EXPECT_EQ(data.switchOn, c.onAfter250);
    // The passes total 350 ms, which takes the 300 ms switches past their hold time but leaves the
    // toggles as the hit set them.
    Brick_Automat::OnActive(brick, 100.0f);
    EXPECT_EQ(data.switchOn, c.onAfter350);
    EXPECT_EQ(GlobalGameScore, c.score);
    EXPECT_EQ(brick->m_frameIndex, data.switchOn ? 1 : 0);
  }
}

// The switch is on from the start and no hit is pending, so any impact reported here comes from
// its own fall. With brickOption 0 the fall is reported, with 1 it is not.
TEST_F(BrickHits, ASwitchThatFallsBackOnItsOwnReportsNoImpactWithTheNoReleaseByte) {
  for (const std::uint8_t noRelease : {0, 1}) {
    CZR_GameObject* brick = Brick("Ob_Machine_SwitchRed.god");
    brick->Block()->energyLimit = 100.0f;
    brick->Block()->brickOption = noRelease;
    BrickData& data = Data(brick);
    data.undestroyable = data.isSwitch = data.switchOn = true;
    // Fractions of a millisecond add up.
    for (int i = 0; i < 400; ++i) Brick_Automat::OnActive(brick, 0.25f);
    // 400 passes of 0.25 ms make exactly 100, as 0.25 has an exact binary form. The switch is
    // still on, so the hold time must be exceeded and not just reached; the next pass does that.
    EXPECT_TRUE(data.switchOn);
    Brick_Automat::OnActive(brick, 0.25f);
    EXPECT_FALSE(data.switchOn);
    EXPECT_EQ(data.impactReported, noRelease == 0);
  }
}

TEST_F(BrickHits, ADestroyedBrickSoundsScoresAndLeavesByItsKind) {
  struct Case {
    const char* templateName;
    bool explosive, water, unique;
    std::uint32_t flags;
    BrickSound sound;
    std::int32_t score;
    const char* logLine;
  };
  // The flower is marked both unique and a plant, and the plant's sound and score of 1 win over
  // the 10 of a unique brick. The explosive row has to stay last: the loop never clears the camera
  // shake, so any row after it would still find the shake set.
  const Case cases[] = {
      {"Ob_Brick.god", false, false, false, 0, BrickSound::kBrickDestroyed, 5, nullptr},
      {"Ob_UNIQUE_Vase.god", false, false, true, 0, BrickSound::kUniqueDestroyed, 10, nullptr},
      {"Ob_flower.god", false, false, true, OBJF_PLANT, BrickSound::kPlantDestroyed, 1, nullptr},
      {"Ob_Brick.god", false, true, false, 0, BrickSound::kWaterDestroyed, 1, "EW\n"},
      {"Ob_Brick.god", true, false, false, 0, BrickSound::kExplosiveDestroyed, 1, "EL\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templateName << " " << static_cast<int>(c.sound));
    Silence();
    GlobalGameScore = 0;
    // The recorder and the score gather over the whole test, so both are emptied for each row to
    // be counted on its own.
    recorder_->started.clear();
    CZR_GameObject* brick = Brick(c.templateName, {40.0f, 6.0f, 30.0f, 1.0f});
    brick->Block()->flags |= c.flags;
    BrickData& data = Data(brick);
    data.explosive = c.explosive;
    data.water = c.water;
    data.unique = c.unique;
    data.pendingHits = 1;
    Brick_Automat::OnActive(brick, 100.0f);
    EXPECT_TRUE(data.leaving);
    EXPECT_EQ(Heard(c.sound), 1);
    EXPECT_EQ(HeardAny(), 1);
    EXPECT_EQ(GlobalGameScore, c.score);
    // The log keeps the lines of earlier rows, so the line is searched for and the text is not
    // compared as a whole.
    if (c.logLine) {
      EXPECT_NE(LogText().find(c.logLine), std::string::npos);
    }
    // Both water and explosive bricks start an explosion object, and the other kinds start none.
    const std::size_t explosions = c.explosive || c.water ? 1 : 0;
    ASSERT_EQ(recorder_->started.size(), explosions);
    // An explosive brick that is not a bomb shakes the camera by half.
    EXPECT_EQ(frame().m_bShake != 0, c.explosive);
    if (c.explosive) {
      EXPECT_EQ(frame().m_fShakeAmplitude, 0.5f);
    }
    if (explosions) {
      EXPECT_EQ(recorder_->positions[0].x, 40.0f);
      EXPECT_EQ(recorder_->positions[0].z, 30.0f);
      // The explosion of a water brick is started like the other but kept invisible.
      EXPECT_EQ(recorder_->started[0]->m_visible, !c.water);
    }
  }
}

TEST_F(BrickHits, ADestroyedBrickKeepsItsPoseWithoutItsBodyShowsItsShadowAndCountsOnce) {
  CZR_GameObject* brick = Brick("Ob_Machine_bomb.god", {70.0f, 4.0f, 50.0f, 1.0f});
  BrickData& data = Data(brick);
  data.explosive = true;
  CMatrix4 pose;
  EulerToMatrix(pose, 0.3f, 0.2f, 0.1f);
  // Only the three rotation rows are replaced; row 3 holds the position, which must stay where the
  // body was made.
  for (int row = 0; row < 3; ++row) brick->m_world.Row(row) = pose.Row(row);
  // The expected angles are read back from the matrix instead of reusing 0.3, 0.2 and 0.1, so they
  // go through the same kind of conversion as the angles the brick stores.
  const CVector4 angles = MatrixToEuler(brick->m_world);
  CZR_MotionGroup group{};
  data.motionGroup = &group;
  // The record's pointer is cleared on destruction, so the body is remembered here. It is only
  // marked as destroyed, and no world step comes before it is read again.
  CPhysBody* body = data.body;
  data.pendingHits = 2;
  const std::uint16_t destroyedBefore = frame().m_nLevelStat2;
  Brick_Automat::OnActive(brick, 100.0f);
  // A bomb shakes the camera hardest; explosion and flare stand where the body stood.
  EXPECT_EQ(frame().m_fShakeAmplitude, 1.0f);
  ASSERT_EQ(recorder_->started.size(), 1u);
  EXPECT_EQ(recorder_->positions[0].y, 4.0f);
  EXPECT_EQ(data.body, nullptr);
  EXPECT_NE(body->m_flags & PHYS_DESTROYED, 0u);
  EXPECT_EQ(body->GetOwner(), nullptr);
  const GameObjectBlock& block = *brick->Block();
  // Once the body is gone the pose lives in the object's block as angles and position, and the
  // leave step works from there.
  EXPECT_FLOAT_EQ(block.angles[0], angles.x);
  EXPECT_FLOAT_EQ(block.angles[1], angles.y);
  EXPECT_FLOAT_EQ(block.angles[2], angles.z);
  EXPECT_EQ(block.position[0], 70.0f);
  EXPECT_EQ(block.position[2], 50.0f);
  EXPECT_TRUE(data.shadow->m_active);
  // The shadow is both activated and entered in the frame's list, exactly once.
  ASSERT_EQ(shadows_.m_nCount, 1);
  EXPECT_EQ(shadows_.m_ppItems[0], data.shadow);
  EXPECT_TRUE(data.leaving);
  EXPECT_EQ(data.motionGroup, nullptr);
  EXPECT_EQ(block.flags & (OBJF_BODY_MATRIX | OBJF_BRICK), 0u);
  EXPECT_EQ(frame().m_nLevelStat2, destroyedBefore + 1);
  EXPECT_EQ(data.pendingHits, 0);
  // Later strikes on the leaving brick change nothing.
  data.pendingHits = 1;
  // The 200 ms would be enough to apply the hit, so it is the leaving state that stops a second
  // count and a second score.
  BrickHit(&automat_, brick, 200.0f);
  EXPECT_EQ(frame().m_nLevelStat2, destroyedBefore + 1);
  EXPECT_EQ(GlobalGameScore, 1);
}

// Being out of the field overrides both the undestroyable mark and the 100 ms wait: a single pass
// of 1 ms marks the brick out of play and starts its leaving.
TEST_F(BrickHits, ABrickOutsideTheFieldIsDestroyedInItsFirstFrameWhateverItsKind) {
  CZR_GameObject* block = Brick("Ob_Brick.god", {200.0f, 5.0f, 80.0f, 1.0f});
  Data(block).undestroyable = true;
  Brick_Automat::OnActive(block, 1.0f);
  EXPECT_TRUE(Data(block).outOfPlay);
  EXPECT_TRUE(Data(block).leaving);
  EXPECT_EQ(Heard(BrickSound::kBrickDestroyed), 1);
  // Undestroyable bricks are not counted as destroyed.
  EXPECT_EQ(frame().m_nLevelStat2, 0);
}

TEST_F(BrickHits, ALeavingBrickShrinksAndFadesForFourHundredMillisecondsThenRetires) {
  CZR_GameObject* brick = Brick("Ob_Brick.god");
  BrickData& data = Data(brick);
  data.pendingHits = 1;
  Brick_Automat::OnActive(brick, 100.0f);
  ASSERT_TRUE(data.leaving);
  const float position[3] = {brick->Block()->position[0], brick->Block()->position[1], brick->Block()->position[2]};
  // The opacity is set after leaving has begun, so that the fade is measured from a known value.
  brick->m_pMaterial->material.Diffuse.a = 1.0f;
  for (int i = 0; i < 19; ++i) Brick_Automat::OnActive(brick, 20.0f);
  EXPECT_TRUE(brick->m_active);
  // 19 passes of 20 ms make 380 ms. The scale loses 0.002 per millisecond, so 1 - 0.76 leaves
  // 0.24.
  EXPECT_NEAR(brick->m_scale[0], 0.24f, 1e-4f);
  // The fade is faster than the shrinking and is not stopped at zero: 1 - 1.14 gives -0.14.
  EXPECT_NEAR(brick->m_pMaterial->material.Diffuse.a, 1.0f - 380 * 0.003f, 1e-4f);
  // A destroyed brick shrinks where it stood.
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(brick->Block()->position[axis], position[axis]);
  Brick_Automat::OnActive(brick, 20.0f);
  // The passes now total 420 ms, past the 400 ms of leaving, and the shadow must retire together
  // with the brick.
  Brick_Automat::OnActive(brick, 20.0f);
  EXPECT_FALSE(brick->m_active);
  EXPECT_FALSE(data.shadow->m_active);
}

// The list holds pieces 1 and 2 when piece 2 leaves, but that piece still carries index 2, one
// past the end. It has to be found by its pointer; going by the index would miss it or take out a
// neighbour.
TEST_F(BrickHits, ABarrierPieceLeavesTheBarrierListItselfWhateverIndexItWasGiven) {
  CZR_GameObject* pieces[3];
  for (int i = 0; i < 3; ++i) {
    pieces[i] = Brick("Ob_Brick.god", {10.0f + 20 * i, 2.0f, 170.0f, 1.0f});
    Data(pieces[i]).barrierPiece = true;
    Data(pieces[i]).barrierIndex = static_cast<std::uint16_t>(i);
    barrier_.Add(pieces[i]);
  }
  // The first piece has left already, so the last piece's index names no entry any more.
  barrier_.RemoveAt(0);
  // Marking the piece out of play sends it off in the next pass, without hits or waiting.
  Data(pieces[2]).outOfPlay = true;
  Brick_Automat::OnActive(pieces[2], 1.0f);
  // 30 passes of 20 ms give 600 ms, well beyond the leave time, and the removal from the list is
  // checked after it has retired.
  for (int i = 0; i < 30; ++i) Brick_Automat::OnActive(pieces[2], 20.0f);
  EXPECT_FALSE(pieces[2]->m_active);
  ASSERT_EQ(barrier_.m_nCount, 1);
  EXPECT_EQ(barrier_.m_ppItems[0], pieces[1]);
}

TEST_F(BrickHits, ABrickOfADissolvedGroupFliesOutwardFromTheGroupsCentre) {
  CZR_GameObject* brick = Brick("Ob_Brick.god", {90.0f, 5.0f, 80.0f, 1.0f});
  BrickData& data = Data(brick);
  CZR_MotionGroup group{};
  group.m_block.position[0] = 80.0f;
  group.m_block.position[1] = 5.0f;
  group.m_block.position[2] = 80.0f;
  data.motionGroup = &group;
  // Leaving is set from outside, without any hit, so the first pass has to do the parting itself:
  // drop the body, clear the flags and take the direction from the group's centre.
  data.leaving = true;
  Brick_Automat::OnActive(brick, 16.0f);
  EXPECT_EQ(data.body, nullptr);
  EXPECT_EQ(brick->Block()->flags & (OBJF_BODY_MATRIX | OBJF_BRICK), 0u);
  // The brick at x 90 and the centre at x 80 differ by 10 along x alone, which gives a direction
  // of length one.
  EXPECT_FLOAT_EQ(data.leaveDirection.x, 1.0f);
  Brick_Automat::OnActive(brick, 100.0f);
  // Only the second pass moves the brick: 100 ms at 0.03 units per millisecond take it from 90 to
  // 93. Had the first 16 ms counted too, it would stand at 93.48.
  EXPECT_FLOAT_EQ(brick->Block()->position[0], 93.0f);
  // Without a group it leaves where it is.
  CZR_GameObject* loose = Brick("Ob_Brick.god", {30.0f, 5.0f, 80.0f, 1.0f});
  Data(loose).leaving = true;
  Brick_Automat::OnActive(loose, 16.0f);
  Brick_Automat::OnActive(loose, 100.0f);
  EXPECT_FLOAT_EQ(loose->Block()->position[0], 30.0f);
}

}  // namespace
}  // namespace brick_test
