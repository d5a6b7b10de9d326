// The creatures over real parts: an archive written by the format writers with the four
// creature templates, another template of the creature behaviour, the shadow, the bubbles
// and four prizes in the group "Ob_Prizes"; the game's physics world and a level object.
#include <gtest/gtest.h>

#include <memory>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/Buble_Automat.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureData.h"
#include "automats/CreatureHooks.h"
#include "automats/Exploshion_Automat.h"
#include "automats/GameWorld.h"
#include "automats/Simple_3D_Automat.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

// Starts creatures from templates in a freshly written archive, steps their automat by hand and
// checks how they take hits, score, die, fly and drop prizes. The fixture owns the session, the
// physics world, the level and two object lists, and lends all but the session to the main frame
// as raw pointers, so set-up and tear-down follow a fixed order. A test places a creature, often
// forces its clock, state or position, then runs a known number of frames. Results are read from
// the creature's data, the global score, the level's bubble count and the number of live objects.
constexpr const char* kPrizes[] = {"Prize_A.god", "Prize_B.god", "Prize_C.god", "Prize_D.god"};

// Automats, layers and materials are entered before the templates, because each template record
// takes their ids from the writer while it is being built.
formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Simple_3D_Automat", "Buble_Automat", "Exploshion_Automat"}) writer.Entry(name, {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Creature.mat", formats::MaterialRecordBytes({}));
  // A null automat leaves the template's automat id at its default; the shadow and the prizes are
  // made that way. The size becomes all three sides of the box.
  const auto made = [&](const char* automat, float size) {
    formats::TemplateFields t;
    if (automat) t.automatId = formats::EntryId(writer, automat);
    t.layerId = formats::EntryId(writer, "Layer_Field");
    t.materialId = formats::EntryId(writer, "M_Creature.mat");
    t.scale[0] = t.scale[1] = t.scale[2] = 1.0f;
    t.boxSize[0] = t.boxSize[1] = t.boxSize[2] = size;
    return formats::TemplateBytes(t);
  };
  writer.Group("Templates", kObjectTemplateTypeKey);
  // The idol shares the creatures' automat but is the odd one out: the kill test expects it to
  // have no body and to score 2.
  for (const char* name : {"Ob_En_Pterodaktyl.god", "Ob_En_Magian.god", "Ob_En_THINKER.god", "Ob_En_armourer.god",
                           "Ob_Idol.god"}) {
    writer.Entry(name, made("Simple_3D_Automat", 10.0f));
  }
  writer.Entry("Ob_ShadowBrick.god", made(nullptr, 1.0f));
  writer.Entry("Ob_BubleWater.god", made("Buble_Automat", 1.0f));
  writer.Entry("Ob_ExploshionOfBrick.god", made("Exploshion_Automat", 1.0f));
  writer.Group("Ob_Prizes", kObjectTemplateTypeKey);
  for (const char* name : kPrizes) writer.Entry(name, made(nullptr, 4.0f));
  return writer;
}

class Creatures : public GraphDeviceTest {
 protected:
  // The session comes first, since the frame lives inside it and everything below goes through
  // that frame. The well-known ids are resolved from this archive's names, so they hold for this
  // session alone.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    session_->Register("Simple_3D_Automat", new Simple_3D_Automat(&frame()));
    session_->Register("Buble_Automat", new Buble_Automat(&frame()));
    session_->Register("Exploshion_Automat", new Exploshion_Automat(&frame()));
    world_.reset(CreateGameWorld(frame().m_Materials, frame().m_PlayFieldParams));
    frame().m_pWorld = world_.get();
    frame().FlayEnemyList = &flyers_;
    frame().ListLastObShadow = &lastShadows_;
    level_ = std::make_unique<CZR_Level>(&frame());
    frame().m_pLevel = level_.get();
    frame().m_fFrameTime = 10.0f;
    ResolveWellKnownIds(session_->names);
    GlobalGameScore = 0;
    // A fixed seed makes the random choices, such as a flyer's side, repeat from run to run.
    crt::srand(7);
  }

  // The frame's borrowed pointers are cleared while the session still exists, because the frame
  // goes with it. The world is released after the session, and the global ids and score are reset
  // so that nothing carries into the next test.
  void TearDown() override {
    frame().FlayEnemyList = nullptr;
    frame().ListLastObShadow = nullptr;
    frame().m_pLevel = nullptr;
    frame().m_pWorld = nullptr;
    session_.reset();
    world_.reset();
    WellKnownIds = WellKnownIdTable{};
    GlobalGameScore = 0;
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }

  // The position is written before the start because starting reads it, and may change it: a flyer
  // placed at x = 80 ends up at 200 or -200. The w of the argument is ignored.
  CZR_GameObject* Started(const char* templateName, CVector4 at) {
    CZR_GameObject* object = session_->Create(templateName);
    float* position = object->Block()->position;
    position[0] = at.x, position[1] = at.y, position[2] = at.z;
    object->m_pAutomat->StartObject(object);
    return object;
  }

  // Frames of the automat alone: nothing draws the creature.
  void Run(CZR_GameObject* object, float ms, int frames) {
    // Stops as soon as the creature goes inactive, so a large frame count is a ceiling and not an
    // exact duration.
    for (int f = 0; f < frames && object->m_active; ++f) object->m_pAutomat->Process(object, ms);
  }

  int Alive(const char* templateName) { return session_->Alive(templateName); }

  // Sums over the whole prize group, so a test need not know which of the four was dropped.
  int PrizesAlive() {
    int count = 0;
    for (const char* name : kPrizes) count += Alive(name);
    return count;
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_Level> level_;
  // Flyers enter this list when they start: twelve starts leave a count of 12.
  CPtrArray<CZR_GameObject> flyers_{1, 10};
  CPtrArray<CZR_GameObject> lastShadows_{1, 10};
};

TEST_F(Creatures, AKillScoresItsKindOnceAndTheCreatureShrinksIntoBubbles) {
  struct Case {
    const char* name;
    std::int32_t score;
    bool body;
  };
  // Walkers are worth 52 and flyers 202.
  const Case cases[] = {{"Ob_En_THINKER.god", 52, true},   {"Ob_En_armourer.god", 52, true},
                        {"Ob_En_Magian.god", 202, true},   {"Ob_En_Pterodaktyl.god", 202, true},
                        {"Ob_Idol.god", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalGameScore = 0;
    // Only the level's counter goes back to zero; bubbles from earlier cases stay alive.
    level_->m_nBubbles = 0;
    CZR_GameObject* creature = Started(c.name, {80.0f, 5.0f, 80.0f, 1.0f});
    CreatureData& data = *CreatureDataOf(creature);
    EXPECT_EQ(data.body != nullptr, c.body);
    EXPECT_TRUE(creature->Block()->flags & OBJF_CRUSHABLE);
    data.pendingHits = 1;
    Run(creature, 10.0f, 1);
    EXPECT_EQ(creature->m_state, kCreatureDying);
    EXPECT_EQ(data.body, nullptr);
    // Without a body the kernel goes on leaving the world matrix to the creature.
    EXPECT_EQ((creature->Block()->flags & (OBJF_CRUSHABLE | OBJF_MATRIX_SET | OBJF_BODY_MATRIX)) == 0, c.body);
    Run(creature, 10.0f, 1);
    EXPECT_EQ(GlobalGameScore, c.score);
    // Dying, it takes no further hit.
    data.hit = true;
    // Ten more hits on a dying creature would show up as a higher score if they were still
    // counted.
    data.pendingHits = 10;
    Run(creature, 10.0f, 1000);
    EXPECT_EQ(GlobalGameScore, c.score);
    EXPECT_FALSE(creature->m_active);
    EXPECT_LE(creature->m_scale[0], 0.2f);
    EXPECT_FALSE(data.shadow->m_active);
    EXPECT_EQ(level_->m_nBubbles, 10);
  }
  // Five cases with ten bubbles each; they all remain because only the creature is processed here.
  EXPECT_EQ(Alive("Ob_BubleWater.god"), 50);
}

TEST_F(Creatures, BeyondAHundredBubblesTheCreatureDiesWithoutThem) {
  // The smallest count above the limit. It must still be 101 at the end, while the kill scores as
  // usual.
  level_->m_nBubbles = 101;
  CZR_GameObject* creature = Started("Ob_En_THINKER.god", {80.0f, 5.0f, 80.0f, 1.0f});
  MarkCreatureHit(creature);
  Run(creature, 10.0f, 1000);
  EXPECT_FALSE(creature->m_active);
  EXPECT_EQ(GlobalGameScore, 52);
  EXPECT_EQ(level_->m_nBubbles, 101);
  EXPECT_EQ(Alive("Ob_BubleWater.god"), 0);
}

TEST_F(Creatures, AFlyerPlacedInsideTheFieldIsMovedOutSidewaysAndFliesIn) {
  bool sides[2] = {false, false};
  // The side is random, so several starts are needed to see both.
  for (int i = 0; i < 12; ++i) {
    CZR_GameObject* flyer = Started("Ob_En_Magian.god", {80.0f, 96.0f, 80.0f, 1.0f});
    const float x = flyer->m_world.Row(3).x;
    ASSERT_TRUE(x == 200.0f || x == -200.0f) << x;
    EXPECT_EQ(flyer->Block()->position[0], x);
    // Index 0 records the left side at -200, index 1 the right side at 200.
    sides[x > 0.0f] = true;
    EXPECT_TRUE(IsIdleFlyer(flyer));
    EXPECT_FALSE(CreaturePatrolsInPlay(flyer));
  }
  EXPECT_TRUE(sides[0] && sides[1]);
  EXPECT_EQ(flyers_.m_nCount, 12);

  CZR_GameObject* outside = Started("Ob_En_Pterodaktyl.god", {-50.0f, 96.0f, 80.0f, 1.0f});
  EXPECT_EQ(outside->m_world.Row(3).x, -50.0f);
  CreatureData& data = *CreatureDataOf(outside);
  // At most 20000 frames of 10 ms, 200 seconds of flight, to come in from x = -50.
  for (int f = 0; f < 20000 && !data.patrolling; ++f) Run(outside, 10.0f, 1);
  ASSERT_TRUE(data.patrolling);
  EXPECT_TRUE(CreaturePatrolsInPlay(outside));
  EXPECT_FALSE(IsIdleFlyer(outside));
  const CVector4& at = outside->m_world.Row(3);
  EXPECT_TRUE(at.x > 0.0f && at.x < 160.0f && at.z > 0.0f && at.z < 160.0f);
  // The body follows the world matrix it flies by.
  EXPECT_EQ(*data.body->m_pPosition, at);
}

TEST_F(Creatures, AWalkerDropsAPrizeAt1200AndMovesOnAt2400WithoutBeingDrawn) {
  CZR_GameObject* walker = Started("Ob_En_armourer.god", {80.0f, 5.0f, 80.0f, 1.0f});
  CreatureData& data = *CreatureDataOf(walker);
  // The clock runs in state 0 too, at twice the frame time.
  Run(walker, 10.0f, 1);
  EXPECT_FLOAT_EQ(data.AnimClock(), 20.0f);
  // Makes the drop due in the very next frame instead of waiting out the interval.
  data.clock = data.nextDrop;
  Run(walker, 10.0f, 1);
  ASSERT_EQ(walker->m_state, kCreatureDropping);
  // The drop is taken off the count when the state begins, before any prize exists.
  EXPECT_EQ(data.dropsLeft, 29);
  int frames = 0;
  while (!data.dropped && frames < 1000) {
    Run(walker, 10.0f, 1);
    ++frames;
  }
  // Sixty frames at 20 per frame cover the 1200; the two checks below pin the prize to the first
  // frame past it.
  EXPECT_EQ(frames, 60);
  EXPECT_GT(data.AnimClock(), 1200.0f);
  EXPECT_LE(data.AnimClock() - 20.0f, 1200.0f);
  EXPECT_EQ(PrizesAlive(), 1);
  while (walker->m_state == kCreatureDropping && frames < 1000) {
    Run(walker, 10.0f, 1);
    ++frames;
  }
  // The counter runs on from the prize, so this is sixty more frames, to 2400.
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(walker->m_state, kCreatureActive);
  // The drop clock and the animation clock are separate: the first restarts at 0, the second at
  // 0.1.
  EXPECT_EQ(data.clock, 0.0f);
  EXPECT_GE(data.nextDrop, 5000.0f);
  EXPECT_FLOAT_EQ(data.AnimClock(), 0.1f);
  EXPECT_EQ(PrizesAlive(), 1);
}

TEST_F(Creatures, StrikersReachTheCreatureByItsRecordAndItDiesInItsNextFrame) {
  CZR_GameObject* blast = session_->Create("Ob_ExploshionOfBrick.god");
  blast->m_pAutomat->StartObject(blast);
  // The contact is filled in by hand in both body orders, since the callback must find the
  // creature in either slot.
  for (bool explosionFirst : {false, true}) {
    CZR_GameObject* creature = Started("Ob_En_THINKER.god", {30.0f, 5.0f, 30.0f, 1.0f});
    CreatureData& data = *CreatureDataOf(creature);
    PhysContact contact{};
    contact.pBody1 = explosionFirst ? ExplosionDataOf(blast)->body : data.body;
    contact.pBody2 = explosionFirst ? data.body : ExplosionDataOf(blast)->body;
    OnExplosionContact(&contact);
    EXPECT_EQ(data.pendingHits, 10);
    Run(creature, 10.0f, 1);
    EXPECT_EQ(creature->m_state, kCreatureDying);
  }
  // In a drop and waiting outside the field alike.
  for (std::int32_t state : {kCreatureDropping, kCreatureRoaming}) {
    CZR_GameObject* flyer = Started("Ob_En_Magian.god", {-50.0f, 96.0f, 80.0f, 1.0f});
    // The state is forced after the start, so the hit meets the creature in exactly that state.
    flyer->m_state = state;
    MarkCreatureHit(flyer);
    Run(flyer, 10.0f, 1);
    EXPECT_EQ(flyer->m_state, kCreatureDying);
    EXPECT_EQ(CreatureDataOf(flyer)->body, nullptr);
  }
}

TEST_F(Creatures, AFlyerAtTheCornerOfItsPatrolHeadingOutStillFindsAWaypoint) {
  CZR_GameObject* flyer = Started("Ob_En_Magian.god", {-50.0f, 96.0f, 80.0f, 1.0f});
  CreatureData& data = *CreatureDataOf(flyer);
  // The waypoint set below lies 6 units back on both x and z, about 8.5 away and directly opposite
  // to the heading.
  flyer->m_world.Row(3).Set(155.0f, 96.0f, 115.0f, 1.0f);
  data.patrolling = true;
  data.heading.Set(0.7071f, 0.0f, 0.7071f, 0.0f);
  data.waypoint.Set(149.0f, 96.0f, 109.0f, 1.0f);
  data.clock = 0.0f;
  // Puts the next drop out of reach, so the single frame deals with flight alone.
  data.nextDrop = 1e9f;
  Run(flyer, 10.0f, 1);
  EXPECT_LT(data.waypoint.x, 150.0f);
  // Differing from 149 shows that a new waypoint was chosen, not that the old one was kept.
  EXPECT_NE(data.waypoint.x, 149.0f);
}

TEST_F(Creatures, APatrollingFlyerWaitsWithItsDropWhileAResultFormIsOpenAndNearTheEdge) {
  CZR_GameObject* flyer = Started("Ob_En_Magian.god", {-50.0f, 96.0f, 80.0f, 1.0f});
  CreatureData& data = *CreatureDataOf(flyer);
  data.patrolling = true;
  data.waypoint.Set(30.0f, 96.0f, 30.0f, 1.0f);
  struct Case {
    float x;
    bool resultShown;
    std::int32_t state;
  };
  // The last case repeats the first position with the form closed, which shows that the form alone
  // held the drop back.
  const Case cases[] = {{80.0f, true, kCreatureActive}, {15.0f, false, kCreatureActive}, {80.0f, false, kCreatureDropping}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    flyer->m_state = kCreatureActive;
    flyer->m_world.Row(3).Set(c.x, 96.0f, 80.0f, 1.0f);
    frame().m_bResultShown = c.resultShown;
    // Each case starts with a drop due, whatever the previous one did to the clock.
    data.clock = data.nextDrop = 1000.0f;
    Run(flyer, 10.0f, 1);
    EXPECT_EQ(flyer->m_state, c.state);
  }
  // Three due drops but one taken: waiting does not use any up.
  EXPECT_EQ(data.dropsLeft, 29);
  frame().m_bResultShown = 0;
}

}  // namespace
