// Friendly UFOs, their bolts, the big lightning and meteors over real parts.
#include <cmath>

#include "automats/AllyFixture.h"
#include "automats/AllySummons.h"
#include "automats/ContactCallbacks.h"
#include "automats/UfoFlight.h"
#include "physics/PhysContact.h"

namespace ally_test {
namespace {

// Steps helper objects by hand, one CallUpdate per frame with the time in milliseconds, and reads
// the outcome from their data blocks. Tests place bricks as targets, start a helper, then
// overwrite its delay or clocks before the first update so that chance does not decide the timing.
// Strikes reach a brick through its pendingHits, which nothing here consumes, so the value can be
// read afterwards. UFOs and big lightnings also raise the frame's m_nHelpers while they live and
// must give it back when they end. Setting BoardObject's state to 1 takes the paddle out of play.
class Allies : public AllyTest {
 protected:
  // A UFO over the field, patrolling, whose next zap attempt comes in the next frame.
  CZR_GameObject* PatrollingUfo(CVector4 at) {
    CZR_GameObject* ufo = Started("Ob_Ufo_Red.god", at);
    UfoData& data = *UfoDataOf(ufo);
    // Set by hand to skip the flight in.
    data.patrolling = true;
    data.cruiseSpeed = 0.05f;
    data.heading.Set(1.0f, 0.0f, 0.0f, 0.0f);
    data.nextShot = 10.0f;
    // Equal clocks make the next zap due at the very next update.
    data.shotClock = 10.0f;
    return ufo;
  }
};

// The bolt stops at frame 7, or at the last frame of a shorter texture: Ob_BoltShort.god ends at
// frame 3.
TEST_F(Allies, ABoltPlaysUpToFrameSevenOrItsTexturesLastFrameAndEnds) {
  struct Case {
    const char* name;
    int lastFrame;
  } const cases[] = {{"Ob_lightningBoard.god", 7}, {"Ob_BoltShort.god", 3}};
  for (const Case& c : cases) {
    CZR_GameObject* bolt = session_->Create(c.name);
    AimBoltFlare(bolt, BoardObject, {80.0f, 5.0f, 40.0f, 1.0f});
    bolt->m_pAutomat->StartObject(bolt);
    int frames = 0;
    // The cap turns a bolt that does not end into a failed check instead of an endless loop.
    while (bolt->m_active && frames < 1000) {
      bolt->CallUpdate(10.0f);
      ++frames;
    }
    EXPECT_FALSE(bolt->m_active) << c.name;
    EXPECT_EQ(bolt->m_frameIndex, c.lastFrame) << c.name;
  }
}

// No update runs, so the matrix must be complete once the bolt has started. Source z 163 and end z
// 63 are 100 apart: the centre lies at 113, and the length row is 100 × 0.05 = 5 long and points
// to negative z. The width row keeps length 1 and has no part along the bolt.
TEST_F(Allies, ABoltStretchesFromItsSourceToItsEndPointAcrossTheView) {
  BoardObject->Block()->position[0] = 80.0f, BoardObject->Block()->position[1] = 3.0f,
  BoardObject->Block()->position[2] = 163.0f;
  CZR_GameObject* bolt = session_->Create("Ob_lightningBoard.god");
  AimBoltFlare(bolt, BoardObject, {80.0f, 3.0f, 63.0f, 1.0f});
  bolt->m_pAutomat->StartObject(bolt);
  const CMatrix4& m = bolt->m_world;
  EXPECT_NEAR(m.Row(3).z, 113.0f, 1e-4f);
  EXPECT_NEAR(m.Row(1).Length(), 100.0f * 0.05f, 1e-4f);  // |V| × 0.05 along the bolt
  EXPECT_NEAR(m.Row(1).z, -5.0f, 1e-4f);
  EXPECT_NEAR(m.Row(0).Length(), 1.0f, 1e-5f);
  EXPECT_NEAR(m.Row(0).z, 0.0f, 1e-5f);
  // The flag records that the matrix has been set directly.
  EXPECT_NE(bolt->Block()->flags & OBJF_MATRIX_SET, 0u);
}

// Of the bricks that count as targets, the one at height 30 is the highest. The barrier piece
// stands higher, at 60, but is left out. The brick 12 units to the side is hit as well, the one 25
// units away is not.
TEST_F(Allies, TheBigLightningStrikesTheHighestTargetAndWhatStandsAroundIt) {
  BrickData& sunk = Brick({20.0f, -50.0f, 20.0f, 1.0f});
  BrickData& low = Brick({40.0f, 5.0f, 40.0f, 1.0f});
  BrickData& high = Brick({100.0f, 30.0f, 60.0f, 1.0f});
  BrickData& beside = Brick({112.0f, 5.0f, 60.0f, 1.0f});  // footprint reaches into the square
  BrickData& apart = Brick({125.0f, 5.0f, 60.0f, 1.0f});
  BrickData& barrier = Brick({100.0f, 60.0f, 90.0f, 1.0f});
  barrier.barrierPiece = true;
  high.pendingHits = 30;
  CZR_GameObject* bolt = Started("Ob_lightningElemBig.god");
  EXPECT_EQ(frame().m_nHelpers, 1);
  EXPECT_FALSE(bolt->m_visible);
  EXPECT_EQ(bolt->m_state, kLightningWaiting);
  BigLightningDataOf(bolt)->delay = 100.0f;
  // Ten updates bring the clock to exactly 100, which is not yet past the delay; the eleventh
  // strikes.
  Frames(bolt, 10, 10.0f);
  EXPECT_EQ(bolt->m_state, kLightningWaiting);
  bolt->CallUpdate(10.0f);
  EXPECT_EQ(bolt->m_state, kLightningStriking);
  EXPECT_TRUE(bolt->m_visible);
  EXPECT_FLOAT_EQ(bolt->m_world.Row(3).x, 100.0f);
  EXPECT_FLOAT_EQ(bolt->m_world.Row(3).y, 80.0f);
  EXPECT_FLOAT_EQ(bolt->m_world.Row(3).z, 60.0f);
  EXPECT_EQ(high.pendingHits, 10);  // set, not added to
  EXPECT_EQ(beside.pendingHits, 10);
  EXPECT_EQ(apart.pendingHits, 0);
  EXPECT_EQ(low.pendingHits, 0);
  EXPECT_EQ(sunk.pendingHits, 0);
  EXPECT_EQ(barrier.pendingHits, 0);
  Frames(bolt, 1000, 10.0f);
  EXPECT_FALSE(bolt->m_active);
  EXPECT_EQ(frame().m_nHelpers, 0);
}

// A texture of four frames never shows frame 7: the bolt ends at its last frame, and the
// helpers count comes back to 0. Without a texture there is nothing to play: it ends at once.
TEST_F(Allies, ABigLightningWithAShortTextureOrNoneStillEnds) {
  // The brick gives both bolts a target, so their end is due to the texture and not to an empty
  // field.
  Brick({40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* bolt = Started("Ob_LightningShort.god");
  Frames(bolt, 1000, 10.0f);
  EXPECT_FALSE(bolt->m_active);
  EXPECT_EQ(bolt->m_frameIndex, 3);
  EXPECT_EQ(frame().m_nHelpers, 0);
  CZR_GameObject* bare = Started("Ob_LightningBare.god");
  Frames(bare, 2, 10.0f);
  EXPECT_FALSE(bare->m_active);
  EXPECT_EQ(frame().m_nHelpers, 0);
}

// Height 0 counts as not above the ground. The count of helpers must return to 0 on this early way
// out too.
TEST_F(Allies, ABigLightningWithoutATargetAboveTheGroundEndsAtOnce) {
  for (float height : {0.0f, -20.0f}) {
    Brick({40.0f, height, 40.0f, 1.0f});
    CZR_GameObject* bolt = Started("Ob_lightningElemBig.god");
    bolt->CallUpdate(10.0f);
    EXPECT_FALSE(bolt->m_active) << height;
    EXPECT_EQ(frame().m_nHelpers, 0) << height;
  }
}

TEST_F(Allies, AWaitingBigLightningVanishesWhenThePaddleLeavesPlayUnlessPersistent) {
  Brick({40.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* plain = Started("Ob_lightningElemBig.god");
  CZR_GameObject* persistent = Started("Ob_lightningElemBig.god");
  // With 1000 ms to wait, a single update of 10 ms cannot end the wait, so the plain one vanishes
  // because of the paddle alone.
  BigLightningDataOf(plain)->delay = BigLightningDataOf(persistent)->delay = 1000.0f;
  BigLightningDataOf(persistent)->persistent = true;
  BoardObject->m_state = 1;
  plain->CallUpdate(10.0f);
  persistent->CallUpdate(10.0f);
  EXPECT_FALSE(plain->m_active);
  EXPECT_TRUE(persistent->m_active);
  EXPECT_EQ(frame().m_nHelpers, 1);
}

// The targets lie 10 and 5 units to the side of the UFO. The farther one is created first, so the
// choice follows distance and not the order of creation.
TEST_F(Allies, AUfoZapsTheNearestTargetWithinRangeWithABolt) {
  BrickData& near = Brick({90.0f, 5.0f, 80.0f, 1.0f});
  BrickData& nearer = Brick({75.0f, 5.0f, 80.0f, 1.0f});
  nearer.pendingHits = 40;
  CZR_GameObject* ufo = PatrollingUfo({80.0f, 80.0f, 80.0f, 1.0f});
  ufo->CallUpdate(10.0f);
  // A zap takes one of the 45 shots.
  EXPECT_EQ(UfoDataOf(ufo)->shots, 44);
  // The 40 hits already pending are replaced by 10, as with the big lightning.
  EXPECT_EQ(nearer.pendingHits, 10);
  EXPECT_EQ(near.pendingHits, 0);
  EXPECT_EQ(Alive("Ob_lightningBoard.god"), 1);
}

TEST_F(Allies, AZapWithTargetsOnlyBeyondRangeGivesTheShotBackAndNoTargetSendsTheUfoAway) {
  // The brick is 140 units away along z: a target exists, but out of range. The shot is returned,
  // so the UFO stays and can try again.
  BrickData& far = Brick({80.0f, 5.0f, -60.0f, 1.0f});
  CZR_GameObject* ufo = PatrollingUfo({80.0f, 80.0f, 80.0f, 1.0f});
  ufo->CallUpdate(10.0f);
  UfoData& data = *UfoDataOf(ufo);
  EXPECT_EQ(data.shots, 45);
  EXPECT_EQ(far.pendingHits, 0);
  EXPECT_TRUE(data.inPlay);
  // Without an owner the body no longer counts as a brick.
  far.body->m_pOwner = nullptr;  // no longer a target
  data.shotClock = data.nextShot;
  ufo->CallUpdate(10.0f);
  // Leaving takes two updates: the first finds no target and drops the shots to 0, the next takes
  // the UFO out of play and sends its waypoint far off the field.
  EXPECT_EQ(data.shots, 0);
  ufo->CallUpdate(10.0f);
  EXPECT_FALSE(data.inPlay);
  EXPECT_GT(data.waypoint.z, 499.0f);
}

TEST_F(Allies, AUfoFliesInPatrolsLeavesAndEndsWithTheHelpersCountBackToZero) {
  SendFriendlyUfos(&frame(), false);
  EXPECT_EQ(frame().m_nHelpers, 3);
  EXPECT_EQ(Alive("Ob_Ufo_Green.god"), 1);
  CZR_GameObject* ufo = nullptr;
  // The senders return no object, so the red UFO is looked up in the layers by its template id.
  for (CZR_SceneLayer* layer : frame().m_SceneLayers) {
    for (std::uint16_t i = 0; i < layer->Opaque().m_nCount; ++i) {
      if (layer->Opaque().m_ppItems[i]->Block()->templateId == Id("Ob_Ufo_Red.god")) ufo = layer->Opaque().m_ppItems[i];
    }
  }
  ASSERT_NE(ufo, nullptr);
  EXPECT_FLOAT_EQ(ufo->m_world.Row(3).x, 40.0f);
  EXPECT_FLOAT_EQ(ufo->m_world.Row(3).z, 400.0f);
  EXPECT_FLOAT_EQ(UfoDataOf(ufo)->animationSpeed, 2.0f);
  BrickData& brick = Brick({60.0f, 5.0f, 60.0f, 1.0f});
  bool patrolled = false;
  // Bounds the flight at 20000 frames of 16 ms, 320 seconds of game time.
  for (int i = 0; i < 20000 && ufo->m_active; ++i) {
    ufo->CallUpdate(16.0f);
    patrolled = patrolled || UfoDataOf(ufo)->patrolling;
    // Pending hits are not worked off here, so the brick is removed by hand; with no target left,
    // the UFO flies away.
    if (brick.pendingHits) brick.body->m_pOwner = nullptr;  // zapped: gone
  }
  EXPECT_TRUE(patrolled);
  EXPECT_EQ(brick.pendingHits, 10);
  EXPECT_FALSE(ufo->m_active);
  // The other two helpers are not updated in this test and still count.
  EXPECT_EQ(frame().m_nHelpers, 2);
}

TEST_F(Allies, AUfoStopsZappingWhenThePaddleLeavesPlayUnlessPersistent) {
  Brick({75.0f, 5.0f, 80.0f, 1.0f});
  CZR_GameObject* plain = PatrollingUfo({80.0f, 80.0f, 80.0f, 1.0f});
  CZR_GameObject* persistent = PatrollingUfo({80.0f, 80.0f, 80.0f, 1.0f});
  UfoDataOf(persistent)->persistent = true;
  BoardObject->m_state = 1;
  plain->CallUpdate(10.0f);
  persistent->CallUpdate(10.0f);
  // Dropping the shots to 0 is the same step that starts the departure when no target is left.
  EXPECT_EQ(UfoDataOf(plain)->shots, 0);
  EXPECT_EQ(UfoDataOf(persistent)->shots, 44);
}

// The target lies 40 units ahead on the x axis. The waypoint may stray up to 15 units from it in x
// and z, and its height stays from 80 to below 85, at or above the UFO's own.
TEST_F(Allies, APatrolWaypointLiesNearTheNearestTargetAheadOfTheUfo) {
  Brick({120.0f, 5.0f, 40.0f, 1.0f});
  CZR_GameObject* ufo = PatrollingUfo({80.0f, 80.0f, 40.0f, 1.0f});
  UfoData& data = *UfoDataOf(ufo);
  ChoosePatrolWaypoint(ufo, data);
  EXPECT_NEAR(data.waypoint.x, 120.0f, 15.0f);
  EXPECT_NEAR(data.waypoint.z, 40.0f, 15.0f);
  EXPECT_GE(data.waypoint.y, 80.0f);
  EXPECT_LT(data.waypoint.y, 85.0f);
  EXPECT_FLOAT_EQ(data.turnRate, 0.0006f);
  // The target behind the UFO: the random waypoints are tried, the last one untested.
  data.heading.Set(-1.0f, 0.0f, 0.0f, 0.0f);
  ufo->m_world.Row(3).Set(200.0f, 80.0f, 40.0f, 1.0f);
  ChoosePatrolWaypoint(ufo, data);
  // The UFO flies towards negative x from 200, so the new waypoint must have a smaller x.
  EXPECT_LT(data.waypoint.x, 200.0f);
}

TEST_F(Allies, AMeteorWaitsHiddenThenFallsAsABoxOfItsGroupFromAboveTheField) {
  CZR_GameObject* meteor = Started("Ob_Meteor.god");
  EXPECT_FALSE(meteor->m_visible);
  EXPECT_EQ(meteor->m_state, kMeteorWaiting);
  MeteorDataOf(meteor)->delay = 50.0f;
  // Five updates reach the delay of 50 exactly; the sixth passes it and starts the fall.
  Frames(meteor, 6, 10.0f);
  ASSERT_EQ(meteor->m_state, kMeteorFalling);
  EXPECT_TRUE(meteor->m_visible);
  const CPhysBody* body = MeteorDataOf(meteor)->body;
  ASSERT_NE(body, nullptr);
  // The body has just been made and has not moved yet, so its height is still the starting one,
  // from 160 to below 161.
  EXPECT_GE(body->m_pPosition->y, 160.0f);
  EXPECT_LT(body->m_pPosition->y, 161.0f);
  EXPECT_FLOAT_EQ(body->m_velocity.y, -20.0f);
  EXPECT_EQ(body->m_group, kMeteorGroup);
  EXPECT_EQ(static_cast<const CPhysBox*>(body)->m_halfExtents.y, 10.0f);
  // The picture must take its place from the body as soon as the meteor becomes visible.
  EXPECT_EQ(meteor->m_world.Row(3).y, body->m_pPosition->y);
}

TEST_F(Allies, AMeteorBelowTwentyBlowsUpAndAWaitingOneVanishesWhenThePaddleLeavesPlay) {
  CZR_GameObject* meteor = Started("Ob_Meteor.god");
  meteor->CallUpdate(10.0f);
  ASSERT_EQ(meteor->m_state, kMeteorFalling);
  // Moved by hand to just under the limit of 20, which spares the whole fall.
  meteor->m_world.Row(3).y = 19.0f;
  meteor->CallUpdate(10.0f);
  EXPECT_FALSE(meteor->m_active);
  // The body must be gone along with the meteor, or contacts could still reach an ended object.
  EXPECT_EQ(MeteorDataOf(meteor)->body, nullptr);
  EXPECT_EQ(Alive("Ob_ExploshionOfBrick.god"), 1);
  EXPECT_EQ(Alive("Ob_ExploshionFlare.god"), 1);

  CZR_GameObject* waiting = Started("Ob_Meteor.god");
  MeteorDataOf(waiting)->delay = 1000.0f;
  BoardObject->m_state = 1;
  waiting->CallUpdate(10.0f);
  EXPECT_FALSE(waiting->m_active);
}

// A crushable brick goes out of play at once, without pending hits; a plain one stays and gets 20.
// Both are tried with the meteor as first and as second body, since a contact may name them in
// either order.
TEST_F(Allies, AMeteorCrushesACrushableBrickHitsAPlainOneAndBlowsUp) {
  struct Case {
    std::uint32_t flags;
    bool meteorFirst;
    bool outOfPlay;
    std::uint16_t hits;
  } const cases[] = {{OBJF_CRUSHABLE, true, true, 0}, {OBJF_CRUSHABLE, false, true, 0}, {0, true, false, 20},
                     {0, false, false, 20}};
  for (const Case& c : cases) {
    BrickData& brick = Brick({80.0f, 5.0f, 80.0f, 1.0f}, kMaterialStone, c.flags);
    CZR_GameObject* meteor = Started("Ob_Meteor.god");
    meteor->CallUpdate(10.0f);
    // Kept before the hit, because the meteor's own pointer is null afterwards.
    CPhysBody* body = MeteorDataOf(meteor)->body;
    ASSERT_NE(body, nullptr);
    PhysContact contact{};
    contact.pBody1 = c.meteorFirst ? body : brick.body;
    contact.pBody2 = c.meteorFirst ? brick.body : body;
    OnMeteorHit(&contact);
    EXPECT_EQ(brick.outOfPlay, c.outOfPlay);
    EXPECT_EQ(brick.pendingHits, c.hits);
    EXPECT_FALSE(meteor->m_active);
    EXPECT_EQ(MeteorDataOf(meteor)->body, nullptr);
  }
}

// The bolts count as helpers from the moment they are sent, even while they wait unseen.
TEST_F(Allies, APrizeSendsFiveBoltsASecondApartAndTenMeteors) {
  SendBigLightning(&frame());
  EXPECT_EQ(frame().m_nHelpers, 5);
  EXPECT_EQ(Alive("Ob_lightningElemBig.god"), 5);
  SendMeteorShower(&frame());
  EXPECT_EQ(Alive("Ob_Meteor.god"), 10);
}

TEST_F(Allies, TheUfoFacePulsesAboutItsPosition) {
  CZR_GameObject* face = Started("Ob_UfoFace.god", {400.0f, 300.0f, 0.0f, 1.0f});
  face->CallUpdate(10.0f);
  const CMatrix4& m = face->m_world;
  EXPECT_NEAR(m.Row(3).x, 400.0f, 1e-4f);
  EXPECT_NEAR(m.Row(3).y, 300.0f, 0.031f);
  // The two lengths change against each other, so their product stays at 0.36, for example 0.6 ×
  // 0.6.
  EXPECT_NEAR(m.Row(0).Length() * m.Row(1).Length(), 0.36f, 1e-4f);  // the squash keeps the area
}

}  // namespace
}  // namespace ally_test
