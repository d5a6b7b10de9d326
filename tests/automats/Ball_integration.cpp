// The ball over an archive of its templates, in the game's own physics world: held and
// launched, the speed ramp, the loss past z 190 and the lives it costs, the contact rules
// of bricks, doors, gates, barrier pieces and creatures, and a flight between the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/CreatureData.h"
#include "automats/PrizeBallLooks.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "automats/GameWorld.h"
#include "formats/Payloads.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBox.h"
#include "physics/PhysContact.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

// The IDs are built by hand from group and entry position, so they hold only while Archive()
// writes its groups and automat names in this order: automats 0, layers 1, texts 2, templates 3. A
// new entry in front of these would shift them without a compile error.
constexpr ResourceID kBallAutomat = MakeResourceID(0, 0);
constexpr ResourceID kBrickAutomat = MakeResourceID(0, 1);
constexpr ResourceID kCreatureAutomat = MakeResourceID(0, 2);
// The blast's behaviour is registered, the flare's is a name the game has no class for.
constexpr ResourceID kBlastAutomat = MakeResourceID(0, 3);
constexpr ResourceID kFlareAutomat = MakeResourceID(0, 4);
constexpr ResourceID kFieldLayer = MakeResourceID(1, 0);
constexpr std::uint16_t kTemplateGroup = 3;

// Templates in archive order, so that children can name their IDs.
const char* const kTemplates[] = {"Ball.god",     "Ob_BallMarker.god", "Ob_BallShadow.god",       "Board.god",
                                  "Ob_BoardEnd.god", "Ob_Brick.god",    "Ob_Creature.god",         "Ob_Wordletter.god",
                                  "Ob_ExploshionOfBrick.god", "Ob_ExploshionFlare.god"};

// An ID follows from the name's position in kTemplates, because Archive() writes the templates in
// that same order. This lets a parent name its children while the archive is still being built. A
// name not in the list gives kNoResource.
ResourceID TemplateId(const char* name) {
  for (std::uint16_t i = 0; i < std::size(kTemplates); ++i) {
    if (std::strcmp(kTemplates[i], name) == 0) return MakeResourceID(kTemplateGroup, i);
  }
  return kNoResource;
}

formats::TemplateFields Plain() {
  formats::TemplateFields fields;
  fields.layerId = kFieldLayer;
  for (float& s : fields.scale) s = 1.0f;
  return fields;
}

formats::PlacedFields Placed(float x, float y, const char* templateName) {
  formats::PlacedFields placed;
  placed.position[0] = x;
  placed.position[1] = y;
  placed.id = TemplateId(templateName);
  return placed;
}

// Names without a branch of their own, such as the marker, the shadow and the paddle's ends, stay
// plain: a layer and unit scale, but no automat.
std::vector<std::uint8_t> TemplateFor(const std::string& name) {
  formats::TemplateFields fields = Plain();
  if (name == "Ball.god") {
    fields.automatId = kBallAutomat;
    for (float& size : fields.boxSize) size = 6.0f;
    fields.children = {Placed(0.0f, 0.0f, "Ob_BallMarker.god"), Placed(0.0f, 0.5f, "Ob_BallShadow.god")};
  } else if (name == "Board.god") {
    // A width of 40 on purpose: losing a life sets the value to 20, and the test could not see
    // that reset if the template started there.
    fields.boxSize[0] = 40.0f;
    fields.children = {Placed(-10.0f, 0.0f, "Ob_BoardEnd.god"), Placed(10.0f, 0.0f, "Ob_BoardEnd.god")};
  } else if (name == "Ob_Brick.god") {
    fields.automatId = kBrickAutomat;
  } else if (name == "Ob_Creature.god") {
    fields.automatId = kCreatureAutomat;
  } else if (name == "Ob_ExploshionOfBrick.god") {
    fields.automatId = kBlastAutomat;
  } else if (name == "Ob_ExploshionFlare.god") {
    fields.automatId = kFlareAutomat;
  }
  return formats::TemplateBytes(fields);
}

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Automat_Ball", "Automat_Brick", "Automat_Creature", "Automat_Blast", "Automat_Flare"}) {
    writer.Entry(name, {});
  }
  writer.Group("Layers", 11);
  writer.Entry("Layer_Field", {});
  writer.Entry("Effects", {});
  // This group stands between layers and templates and so fixes the templates' group number at 3.
  // The four messages cover the captions for several lives, one life, none, and the end of the
  // game.
  writer.Group("Texts", CZR_MessageServer::kTypeKey, "Txt");
  writer.Entry("Str_LivsLeft.msg", formats::MessageBytes({{1049, "%d lives left"}}));
  writer.Entry("Str_LivLeft.msg", formats::MessageBytes({{1049, "%d life left"}}));
  writer.Entry("CLastLife.msg", formats::MessageBytes({{1049, "Last life"}}));
  writer.Entry("CAPTION_GAMEOVER.msg", formats::MessageBytes({{1049, "Game over"}}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  for (const char* name : kTemplates) writer.Entry(name, TemplateFor(name));
  writer.Group("Images", 1);
  writer.Entry("white.tga", formats::TgaBytes(4, 4, 32, std::vector<std::uint32_t>(16, 0xFFFFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  const std::int32_t white = formats::EntryId(writer, "white.tga");
  writer.Entry("T_FireBall.tex", formats::TextureRecordBytes({.bitmapId = white}));
  writer.Entry("T_ArmorBAll.tex", formats::TextureRecordBytes({.bitmapId = white}));
  return writer;
}

// Gives its objects a cleared record of the kind, as the bricks' and the creatures' own
// behaviours give theirs.
template <typename Record>
class RecordAutomat : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;
  void InitObject(CZR_GameObject* object) override {
    // The record is reset to its defaults before Bind ties it to the object, so no field can start
    // with an earlier value.
    Record* data = PrepareData<Record>(object);
    *data = Record();
    Bind(object, data);
  }
};

// Runs the ball's handlers directly instead of whole game frames. NewBall and NewBrick make the
// partners, Hit hands the contact callback a contact built by hand, and Fly adds real physics
// steps. Calls to OnFlying alone therefore advance clocks and speed but leave the body where it
// is.
class BallTest : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    session_->Register("Automat_Ball", new Automat_Ball(&frame()));
    session_->Register("Automat_Brick", new RecordAutomat<BrickData>(&frame()));
    session_->Register("Automat_Creature", new RecordAutomat<CreatureData>(&frame()));
    session_->Register("Automat_Blast", new RecordAutomat<AutomatData>(&frame()));
    // The array only has to exist for the call; the fixture reads nothing from it afterwards. The
    // material table, in contrast, is the frame's own, and NewBrick takes its stone material from
    // it later.
    float playField[kPlayFieldParamCount];
    world_.reset(CreateGameWorld(frame().m_Materials, playField));
    frame().m_pWorld = world_.get();
    frame().BallList = &balls_;
    frame().BarierList = &barrier_;
    frame().PriezeList = &prizes_;
    frame().NumFramePrize = &timedFrames_;
    frame().m_fFrameTime = 10.0f;
    input_ = std::make_unique<CZR_InputManager>(frame());
    frame().m_pInputManager = input_.get();
    board_ = session_->Create("Board.god");
    SetPosition(board_, 80.0f, 3.0f, 163.0f);
    BoardObject = board_;
    // These are globals that outlive a test, so each one is set here and not left to the test
    // before. The delayed sound starts at -1 so that the value written on a loss can be told
    // apart.
    MagnetActive = ArmourBallActive = BarrierActive = 0;
    BallSizeMode = 0.0f;
    LivesLeft = 3;
    LivesLostCount = 0;
    LifeJustLost = 0;
    GlobalDelayedSound2 = -1;
    crt::srand(1);
  }

  // All pointers in the frame are cleared first, because the frame goes away with session_, and
  // because the lists, the world and the input manager they point to belong to this fixture.
  void TearDown() override {
    BoardObject = nullptr;
    frame().m_pWorld = nullptr;
    frame().m_pInputManager = nullptr;
    frame().BallList = frame().BarierList = frame().PriezeList = frame().NumFramePrize = nullptr;
    world_.reset();
    session_.reset();
    BallSizeMode = 0.0f;
    MagnetActive = ArmourBallActive = 0;
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }

  static void SetPosition(CZR_GameObject* object, float x, float y, float z) {
    object->Block()->position[0] = x;
    object->Block()->position[1] = y;
    object->Block()->position[2] = z;
    // Updates the world matrix along with the block's position. Both are read, for example the
    // matrix by the flight test, so writing the position alone would leave them apart.
    object->UpdateWorldMatrix(object->m_world, false);
  }

  // A started ball in the ball list, in the given state; a flying one has its body.
  CZR_GameObject* NewBall(float x, float z, int state, CVector4 direction = {0.0f, 0.0f, -1.0f, 0.0f}) {
    CZR_GameObject* ball = session_->Create("Ball.god");
    SetPosition(ball, x, 3.0f, z);
    // The start comes before state and direction are set, so the values asked for win over
    // whatever the start gives. A flying ball then gets one frame of 0 ms, which makes its body
    // without moving any clock.
    ball->m_pAutomat->StartObject(ball);
    ball->m_state = state;
    BallDataOf(ball)->direction = direction;
    balls_.Add(ball);
    if (state == kBallFlying) Automat_Ball::OnFlying(ball, 0.0f);
    return ball;
  }

  // A brick whose box body stands at the position.
  CZR_GameObject* NewBrick(float x, float z, std::uint32_t flags = OBJF_BRICK) {
    CZR_GameObject* brick = session_->Create("Ob_Brick.god");
    SetPosition(brick, x, 5.0f, z);
    brick->Block()->flags |= flags;
    PhysBodyDesc desc;
    desc.position.Set(x, 5.0f, z, 1.0f);
    // The owner is the way back from a body to its object: the contact callbacks are given bodies
    // only and must find the brick from there.
    desc.pOwner = brick;
    desc.material = frame().m_Materials[kMaterialStone];
    desc.isStatic = 1;
    BrickDataOf(brick)->body = world_->CreateBox(10.0f, 10.0f, 10.0f, &desc);
    return brick;
  }

  // A new contact of the ball (first body) with the other body, the normal from the ball.
  static PhysContact ContactWith(CZR_GameObject* ball, CPhysBody* other, CVector4 normal) {
    // The contact is zeroed, so fields the test does not set have a known value. The order of the
    // bodies matters: the ball is the first, and the normal points from it to the other one.
    PhysContact contact{};
    contact.pBody1 = BallDataOf(ball)->body;
    contact.pBody2 = other;
    contact.normal = normal;
    return contact;
  }

  static void Hit(CZR_GameObject* ball, CZR_GameObject* brick, CVector4 normal) {
    PhysContact contact = ContactWith(ball, BrickDataOf(brick)->body, normal);
    OnBallHitsBrick(&contact);
  }

  int ObjectsOf(const char* templateName) {
    int count = 0;
    for (CZR_SceneLayer* layer : frame().m_SceneLayers) {
      for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
        for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
          const CZR_GameObject* object = list->m_ppItems[i];
          // A layer's lists can still hold released objects, so those not in use are skipped. Both
          // the opaque and the transparent list are counted, since the material decides where an
          // object goes.
          if (object->m_inUse && object->Block()->templateId == TemplateId(templateName)) ++count;
        }
      }
    }
    return count;
  }

  void Fly(CZR_GameObject* ball, int frames, float ms = 10.0f) {
    for (int i = 0; i < frames; ++i) {
      // Two half steps per frame: 10 ms x 0.0005 = 0.005 s each, together the 0.01 s of the frame.
      // The handler runs after them and so sees the body's new position and the contacts' effects.
      world_->Step(ms * 0.0005f);
      world_->Step(ms * 0.0005f);
      Automat_Ball::OnFlying(ball, ms);
    }
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_InputManager> input_;
  CPtrArray<CZR_GameObject> balls_{1, 10};
  CPtrArray<CZR_GameObject> barrier_{1, 10};
  CPtrArray<CZR_GameObject> prizes_{1, 10};
  CPtrArray<CZR_GameObject> timedFrames_{1, 10};
  CZR_GameObject* board_ = nullptr;
};

TEST_F(BallTest, AHeldBallRidesThePaddleAndLaunchesItselfAfter15000Ms) {
  CZR_GameObject* ball = NewBall(87.0f, 150.0f, kBallHeld);
  EXPECT_EQ(BallHeldOffsetX(ball), 7.0f);
  // 149 frames make 14900 ms and the ball is still held; the next one reaches 15000 and launches
  // it. Until then z stays at 163 - 10 = 153. The ball sits 7 units to the right of the centre, so
  // it leaves leaning to the right.
  for (int i = 0; i < 149; ++i) Automat_Ball::OnHeld(ball, 100.0f);
  EXPECT_EQ(ball->m_state, kBallHeld);
  EXPECT_EQ(ball->Block()->position[1], 3.0f);
  EXPECT_EQ(ball->Block()->position[2], 163.0f - 10.0f);
  Automat_Ball::OnHeld(ball, 100.0f);
  EXPECT_EQ(ball->m_state, kBallFlying);
  const CVector4 direction = BallDataOf(ball)->direction;
  EXPECT_GT(direction.x, 0.0f);
  EXPECT_LT(direction.z, 0.0f);
  EXPECT_EQ(BallDataOf(ball)->heldClock, 0.0f);

  MagnetActive = 1;
  CZR_GameObject* magnetised = NewBall(80.0f, 150.0f, kBallHeld);
  // 40000 ms, well past the 15000: while the magnet is active the clock launches nothing.
  for (int i = 0; i < 400; ++i) Automat_Ball::OnHeld(magnetised, 100.0f);
  EXPECT_EQ(magnetised->m_state, kBallHeld);
}

TEST_F(BallTest, TheFireInputLaunchesFromTheCentreStraightAlongMinusZ) {
  CZR_GameObject* ball = NewBall(80.0f, 150.0f, kBallHeld);
  // Key 32 is the space bar. It stays down for the whole test, so the two later balls are launched
  // by their first held frame as well.
  input_->m_Keys[32] = 1;
  Automat_Ball::OnHeld(ball, 10.0f);
  EXPECT_EQ(ball->m_state, kBallFlying);
  EXPECT_EQ(BallDataOf(ball)->direction.x, 0.0f);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
  EXPECT_TRUE(ball->Block()->flags & OBJF_BODY_MATRIX);

  // At the paddle's ends (offset 10) the ball leans outwards, the same either way.
  CZR_GameObject* right = NewBall(90.0f, 150.0f, kBallHeld);
  CZR_GameObject* left = NewBall(70.0f, 150.0f, kBallHeld);
  Automat_Ball::OnHeld(right, 10.0f);
  Automat_Ball::OnHeld(left, 10.0f);
  EXPECT_GT(BallDataOf(right)->direction.x, 0.0f);
  EXPECT_EQ(BallDataOf(left)->direction.x, -BallDataOf(right)->direction.x);
  EXPECT_EQ(BallDataOf(left)->direction.z, BallDataOf(right)->direction.z);
}

TEST_F(BallTest, APaddleReturnsTheBallAndTheMagnetCatchesOneBallAtATime) {
  CZR_GameObject* ball = NewBall(80.0f, 158.0f, kBallFlying, {0.6f, 0.0f, 0.8f, 0.0f});
  Automat_Ball::OnFlying(ball, 10.0f);
  // The ball came in with a sideways part of 0.6 and leaves with none. The return direction
  // follows from where the ball meets the paddle, here its centre, and not from how it arrived.
  EXPECT_EQ(BallDataOf(ball)->direction.x, 0.0f);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
  // Past the paddle's end plus 12 the ball is not at the paddle.
  CZR_GameObject* wide = NewBall(106.0f, 158.0f, kBallFlying, {0.0f, 0.0f, 1.0f, 0.0f});
  Automat_Ball::OnFlying(wide, 10.0f);
  EXPECT_EQ(BallDataOf(wide)->direction.z, 1.0f);

  MagnetActive = 1;
  CZR_GameObject* caught = NewBall(85.0f, 158.0f, kBallFlying, {0.0f, 0.0f, 1.0f, 0.0f});
  Automat_Ball::OnFlying(caught, 10.0f);
  EXPECT_EQ(caught->m_state, kBallHeld);
  // With one ball already held, the magnet does not take another: the second is returned as by an
  // ordinary paddle.
  CZR_GameObject* second = NewBall(75.0f, 158.0f, kBallFlying, {0.0f, 0.0f, 1.0f, 0.0f});
  Automat_Ball::OnFlying(second, 10.0f);
  EXPECT_EQ(second->m_state, kBallFlying);
  EXPECT_LT(BallDataOf(second)->direction.z, 0.0f);
  // The caught ball lets go of its body and rides the paddle.
  Automat_Ball::OnHeld(caught, 10.0f);
  EXPECT_EQ(BallDataOf(caught)->body, nullptr);
  EXPECT_TRUE(BallDataOf(caught)->needsBody);
  EXPECT_EQ(caught->Block()->position[2], 163.0f - 10.0f);
}

TEST_F(BallTest, TheSpeedGrowsFrom73To133Over100000MsAndStaysThere) {
  CZR_GameObject* ball = NewBall(80.0f, 80.0f, kBallFlying);
  BallData& data = *BallDataOf(ball);
  EXPECT_EQ(data.speed, 73.0f);
  // 60 units over 100000 ms are 0.06 per frame of 100 ms on average. 990 frames fall 1000 ms short
  // of the end, and 20 more go past it. The tolerance of 0.07 leaves room for one such step. No
  // physics step runs, so the ball never meets the paddle on the way.
  for (int i = 0; i < 990; ++i) Automat_Ball::OnFlying(ball, 100.0f);
  EXPECT_LT(data.targetSpeed, 133.0f);
  for (int i = 0; i < 20; ++i) Automat_Ball::OnFlying(ball, 100.0f);
  EXPECT_NEAR(data.targetSpeed, 133.0f, 0.07f);
  const float reached = data.targetSpeed;
  for (int i = 0; i < 100; ++i) Automat_Ball::OnFlying(ball, 100.0f);
  EXPECT_EQ(data.targetSpeed, reached);
  EXPECT_NEAR(data.speed, reached, 5.0f);
  // A target above the ramp (a prize's) stays where it is; the speed follows it.
  data.targetSpeed = 150.0f;
  for (int i = 0; i < 100; ++i) Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_EQ(data.targetSpeed, 150.0f);
  EXPECT_NEAR(data.speed, 150.0f, 0.5f);
}

TEST_F(BallTest, ABallIsLostOnlyBeyondZ190AndAnotherFlyingBallSavesTheLife) {
  CZR_GameObject* ball = NewBall(80.0f, 100.0f, kBallFlying, {0.0f, 0.0f, 1.0f, 0.0f});
  NewBall(40.0f, 100.0f, kBallFlying);
  // The test moves the body and not the object, since the loss is judged by the body's position.
  // Exactly 190 still counts as in play; 190.01 does not.
  BallDataOf(ball)->body->m_pPosition->z = 190.0f;
  Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_TRUE(ball->m_active);
  EXPECT_EQ(balls_.m_nCount, 2);
  BallDataOf(ball)->body->m_pPosition->z = 190.01f;
  Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_FALSE(ball->m_active);
  EXPECT_FALSE(ball->m_visible);
  EXPECT_EQ(BallDataOf(ball)->body, nullptr);
  EXPECT_EQ(balls_.m_nCount, 1);
  // The second ball is still flying, so only the list gets shorter: lives and the paddle's state
  // stay as they were.
  EXPECT_EQ(LivesLeft, 3);
  EXPECT_EQ(board_->m_state, 0);
}

TEST_F(BallTest, LosingTheLastBallCostsALifeAndTheCaptionsRunDownToGameOver) {
  const char* const expected[] = {"2 lives left", "1 life left", "Last life", "Game over"};
  for (const char* text : expected) {
    // The paddle has to be put back in play for each round. A ball lost while it is dying costs no
    // life, and the countdown would stop after the first caption.
    board_->m_state = 0;
    board_->m_visible = true;
    MagnetActive = 1;
    BallSizeMode = 2.0f;
    // Captions and blasts of earlier rounds are still alive, so the counts are taken before the
    // loss and compared as differences.
    const int captions = ObjectsOf("Ob_Wordletter.god");
    const int blasts = ObjectsOf("Ob_ExploshionOfBrick.god");
    CZR_GameObject* ball = NewBall(80.0f, 100.0f, kBallFlying);
    BallDataOf(ball)->body->m_pPosition->z = 195.0f;
    Automat_Ball::OnFlying(ball, 10.0f);
    EXPECT_EQ(board_->m_state, 5);
    EXPECT_FALSE(board_->m_visible);
    EXPECT_EQ(MagnetActive, 0);
    EXPECT_EQ(BallSizeMode, 0.0f);
    EXPECT_EQ(LifeJustLost, 1);
    EXPECT_EQ(GlobalDelayedSound2, 50);
    EXPECT_EQ(ObjectsOf("Ob_Wordletter.god"), captions + 1);
    // The paddle's blast has its behaviour; its flare, whose behaviour is not in the game, is not made.
    EXPECT_EQ(ObjectsOf("Ob_ExploshionOfBrick.god"), blasts + 1);
    EXPECT_EQ(ObjectsOf("Ob_ExploshionFlare.god"), 0);
    char shown[64];
    EXPECT_STREQ(LivesCaptionText(&frame(), static_cast<std::uint32_t>(LivesLeft), shown), text);
  }
  // Four losses from 3 lives: 2, 1, 0 and then one below zero, which reads as 0xFFFFFFFF without a
  // sign. That value is what selects the game-over caption, so the count must not be stopped at 0.
  EXPECT_EQ(static_cast<std::uint32_t>(LivesLeft), 0xFFFFFFFFu);
  EXPECT_EQ(LivesLostCount, 4);
  // The paddle's ends are back at their offsets and its width value at rest.
  EXPECT_EQ(board_->m_children[1].child->Block()->position[0], 10.0f);
  EXPECT_EQ(board_->m_pTemplate->m_header.boxSize[0], 20.0f);

  // While the paddle is dying a lost ball costs nothing more.
  CZR_GameObject* late = NewBall(80.0f, 100.0f, kBallFlying);
  BallDataOf(late)->doomed = true;
  Automat_Ball::OnFlying(late, 10.0f);
  EXPECT_FALSE(late->m_active);
  EXPECT_EQ(LivesLostCount, 4);
}

TEST_F(BallTest, ADoomedBallCostsALifeWhateverOtherBallsFly) {
  CZR_GameObject* ball = NewBall(80.0f, 100.0f, kBallFlying);
  NewBall(40.0f, 100.0f, kBallFlying);
  CZR_GameObject* piece = NewBrick(85.0f, 175.0f);
  BrickDataOf(piece)->barrierPiece = true;
  barrier_.Add(piece);
  // A doomed ball is judged before the other balls are looked at: a second one is flying, yet a
  // life is lost.
  BallDataOf(ball)->doomed = true;
  Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_EQ(LivesLeft, 2);
  EXPECT_EQ(board_->m_state, 5);
  // The ball barrier falls with the life.
  EXPECT_EQ(BrickDataOf(piece)->body, nullptr);
  EXPECT_TRUE(BrickDataOf(piece)->leaving);
  EXPECT_FALSE(piece->Block()->flags & (OBJF_BRICK | OBJF_BODY_MATRIX));
  // The piece gives up its body but must keep its place, because it is still shown there while it
  // leaves.
  EXPECT_EQ(piece->Block()->position[0], 85.0f);
}

TEST_F(BallTest, TheSizeFollowsTheSizeModeAndTheBigLookComesAtOneAndAHalf) {
  // A zero direction keeps the ball still while real frames and physics steps run, so nothing but
  // its size changes.
  CZR_GameObject* ball = NewBall(80.0f, 80.0f, kBallFlying, {0.0f, 0.0f, 0.0f, 0.0f});
  BallData& data = *BallDataOf(ball);
  BallSizeMode = 2.0f;
  // The scale moves by 0.01 per frame of 10 ms: 49 frames give 1.49, just under the change of
  // look, and two more give 1.51. Sixty more would go beyond 2, so the exact 2 shows that the size
  // stops at its target.
  Fly(ball, 49);
  EXPECT_NEAR(ball->m_scale[0], 1.49f, 1e-4f);
  EXPECT_FALSE(data.bigLook);
  Fly(ball, 2);
  EXPECT_TRUE(data.bigLook);
  Fly(ball, 60);
  for (float factor : ball->m_scale) EXPECT_EQ(factor, 2.0f);
  EXPECT_NEAR(ball->m_children[1].child->m_world.Row(0).x, 0.2f, 1e-6f);
  // The shadow's second axis points along minus z, so it lies flat on the field, and its size goes
  // with the ball's.
  EXPECT_NEAR(ball->m_children[1].child->m_world.Row(1).z, -0.2f, 1e-6f);
  EXPECT_NEAR(ball->m_world.Row(0).Length(), 2.0f, 1e-4f);

  BallSizeMode = 0.0f;
  Fly(ball, 1);
  // One frame after the mode changes, the ball is still almost twice its size but has already lost
  // the big look. Shrinking does not wait for one and a half as growing does.
  EXPECT_FALSE(data.bigLook);
  Fly(ball, 120);
  EXPECT_EQ(ball->m_scale[0], 1.0f);
  BallSizeMode = -1.0f;
  Fly(ball, 60);
  EXPECT_EQ(ball->m_scale[2], 0.7f);
}

TEST_F(BallTest, AReboundFromABrickSetsOneHitAndKeepsTheSpeed) {
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  CZR_GameObject* brick = NewBrick(80.0f, 80.0f);
  BallData& data = *BallDataOf(ball);
  data.speed = 100.0f;
  // The 5 is there to show that a hit sets the number of pending hits and does not add to it;
  // otherwise the result would be 6.
  BrickDataOf(brick)->pendingHits = 5;
  Hit(ball, brick, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(BrickDataOf(brick)->pendingHits, 1);
  EXPECT_GT(data.direction.z, 0.9f);
  EXPECT_EQ(data.direction.y, 0.0f);
  EXPECT_NEAR(data.direction.Length(), 1.0f, 1e-6f);
  EXPECT_EQ(data.speed, 100.0f);
  // Moving away already: no turn.
  const CVector4 away = data.direction;
  // The same contact may be reported again while the ball is leaving. A second turn would send it
  // back into the brick, so a ball that already moves away keeps its direction.
  Hit(ball, brick, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_TRUE(data.direction == away);

  BallSizeMode = 1.0f;
  // The direction is set towards the brick again, because the first hit turned the ball round. A
  // size mode of 1 makes the hit count 2, and the fire ball test gets 3 with mode 2.
  data.direction.Set(0.0f, 0.0f, -1.0f, 0.0f);
  Hit(ball, brick, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(BrickDataOf(brick)->pendingHits, 2);
}

TEST_F(BallTest, TheArmourBallBreaksThroughDestroyableBricksOnly) {
  ArmourBallActive = 1;
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  CZR_GameObject* brick = NewBrick(80.0f, 80.0f);
  Hit(ball, brick, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_TRUE(BrickDataOf(brick)->outOfPlay);
  EXPECT_EQ(BrickDataOf(brick)->pendingHits, 1);
  // The unchanged direction is the point here: the ball goes straight through. The undestroyable
  // brick below turns it back although the armour is still active.
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);

  CZR_GameObject* immune = NewBrick(80.0f, 80.0f);
  BrickDataOf(immune)->undestroyable = true;
  Hit(ball, immune, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_FALSE(BrickDataOf(immune)->outOfPlay);
  EXPECT_GT(BallDataOf(ball)->direction.z, 0.0f);
}

TEST_F(BallTest, ABarrierPieceOnlyTurnsBackBallsComingTowardsThePaddle) {
  CZR_GameObject* ball = NewBall(80.0f, 170.0f, kBallFlying, {0.6f, 0.0f, 0.8f, 0.0f});
  CZR_GameObject* piece = NewBrick(80.0f, 175.0f);
  BrickDataOf(piece)->barrierPiece = true;
  Hit(ball, piece, {0.0f, 0.0f, 1.0f, 0.0f});
  // A barrier piece mirrors z only, so (0.6, 0.8) becomes exactly (0.6, -0.8), whereas a brick's
  // rebound is checked only roughly. The second contact finds the ball flying away from the paddle
  // and does nothing.
  EXPECT_TRUE(BallDataOf(ball)->direction == (CVector4{0.6f, 0.0f, -0.8f, 0.0f}));
  Hit(ball, piece, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(BallDataOf(ball)->direction == (CVector4{0.6f, 0.0f, -0.8f, 0.0f}));
}

TEST_F(BallTest, AFireBallBlastsAtMostOncePer100MsAndABigOneHitsBySize) {
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  CZR_GameObject* brick = NewBrick(80.0f, 80.0f);
  BallData& data = *BallDataOf(ball);
  data.fireLook = true;
  Automat_Ball::OnFlying(ball, 1.0f);
  auto hitFromAbove = [&] {
    // Each call first aims the ball at the brick again. After a rebound it moves away, and a
    // contact in that direction would set no hits.
    data.direction.Set(0.0f, 0.0f, -1.0f, 0.0f);
    Hit(ball, brick, {0.0f, 0.0f, -1.0f, 0.0f});
    return BrickDataOf(brick)->pendingHits;
  };
  EXPECT_EQ(hitFromAbove(), 10);
  // The flare's behaviour is not in the game: nothing would end its life.
  EXPECT_EQ(ObjectsOf("Ob_ExploshionOfBrick.god"), 1);
  EXPECT_EQ(ObjectsOf("Ob_ExploshionFlare.god"), 0);
  EXPECT_EQ(frame().m_fShakeAmplitude, 0.3f);
  EXPECT_EQ(hitFromAbove(), 1);
  // Ten frames make exactly 100 ms since the blast and the hit still counts 1. The extra 1 ms
  // passes the limit. The hits in between did not restart the wait, or 10 could not come back so
  // soon.
  for (int i = 0; i < 10; ++i) Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_EQ(hitFromAbove(), 1);
  Automat_Ball::OnFlying(ball, 1.0f);
  EXPECT_EQ(hitFromAbove(), 10);

  BallSizeMode = 2.0f;
  // After 110 ms another blast would be due, yet the count is 3 and not 10: for a big ball the
  // size decides, even with the fire look on.
  for (int i = 0; i < 11; ++i) Automat_Ball::OnFlying(ball, 10.0f);
  EXPECT_EQ(hitFromAbove(), 3);
}

TEST_F(BallTest, ADoorOpensToABallFromItsFrontAndStrikesItFromBehind) {
  CZR_GameObject* door = NewBrick(80.0f, 80.0f, OBJF_BRICK);
  BrickDataOf(door)->doorSide = 1;
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  Hit(ball, door, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(door->m_state, 2);
  EXPECT_EQ(BrickDataOf(door)->angularSpeed, 0.03f);
  EXPECT_EQ(BrickDataOf(door)->pendingHits, 0);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
  // The door is already swinging in state 2. Further contacts during the swing must let the ball
  // through as well, or it would bounce off a door it has just opened.
  Hit(ball, door, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);

  // The door is shut again by hand so that the second ball meets it closed. Coming from z 68
  // towards plus z, it reaches the back, where the door acts as a brick: one hit and a rebound.
  door->m_state = 0;
  CZR_GameObject* behind = NewBall(80.0f, 68.0f, kBallFlying, {0.0f, 0.0f, 1.0f, 0.0f});
  Hit(behind, door, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_EQ(door->m_state, 0);
  EXPECT_EQ(BrickDataOf(door)->pendingHits, 1);
  EXPECT_LT(BallDataOf(behind)->direction.z, 0.0f);
}

TEST_F(BallTest, AnEntryGateStruckOnItsFaceSendsTheBallOutOfAnExit) {
  CZR_GameObject* gate = NewBrick(80.0f, 80.0f, OBJF_GATE);
  CZR_GameObject* exit = NewBrick(30.0f, 40.0f, OBJF_GATE);
  BrickDataOf(gate)->gateCode = 1;
  BrickDataOf(exit)->gateCode = 4;
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  CPhysBody* body = BallDataOf(ball)->body;

  // Without an exit the gate lets the ball pass.
  Hit(ball, gate, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(body->m_pPosition->z, 92.0f);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
  EXPECT_EQ(BrickDataOf(gate)->pendingHits, 0);

  BrickDataOf(gate)->gateExits[0] = exit;
  BrickDataOf(gate)->gateExitCount = 1;
  // With one exit in the list the choice is fixed, so the ball's body must land on exactly (30,
  // 40). It leaves with a flat direction of length 1, and the passage is not counted as a hit.
  Hit(ball, gate, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_EQ(body->m_pPosition->x, 30.0f);
  EXPECT_EQ(body->m_pPosition->z, 40.0f);
  const CVector4 direction = BallDataOf(ball)->direction;
  EXPECT_GT(direction.z, 0.0f);
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_NEAR(direction.Length(), 1.0f, 1e-6f);
  EXPECT_EQ(BrickDataOf(gate)->pendingHits, 0);

  // Struck on its side, a gate is a brick; switched off, it lets the ball pass.
  Hit(ball, gate, {1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(BrickDataOf(gate)->pendingHits, 1);
  BrickDataOf(gate)->pendingHits = 0;
  gate->Block()->switchedOn = 0;
  Hit(ball, gate, {1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(BrickDataOf(gate)->pendingHits, 0);
}

TEST_F(BallTest, AnOwnerMarkedAsABrickWithoutABricksRecordIsLeftAlone) {
  CZR_GameObject* ball = NewBall(80.0f, 92.0f, kBallFlying);
  CZR_GameObject* other = NewBall(80.0f, 80.0f, kBallFlying);
  // The flags say brick and gate, but the record behind the object is a ball's. The callback must
  // check the kind of record before using it: reading or writing brick fields there would corrupt
  // the other ball.
  other->Block()->flags |= OBJF_BRICK | OBJF_GATE;
  PhysContact contact = ContactWith(ball, BallDataOf(other)->body, {0.0f, 0.0f, -1.0f, 0.0f});
  OnBallHitsBrick(&contact);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
  EXPECT_EQ(BallDataOf(other)->direction.z, -1.0f);
  OnBallHitsEnemy(&contact);
  EXPECT_EQ(BallDataOf(ball)->direction.z, -1.0f);
}

TEST_F(BallTest, ACreatureHitByTheBallDiesAndTheBallTurnsBack) {
  CZR_GameObject* creature = session_->Create("Ob_Creature.god");
  SetPosition(creature, 80.0f, 5.0f, 80.0f);
  // Sets the flags that the test expects to be gone afterwards. With them cleared and the body
  // given up, a dying creature can no longer be struck through either.
  creature->Block()->flags |= OBJF_CRUSHABLE | OBJF_MATRIX_SET;
  PhysBodyDesc desc;
  desc.position.Set(80.0f, 5.0f, 80.0f, 1.0f);
  desc.pOwner = creature;
  CreatureData* data = CreatureDataOf(creature);
  ASSERT_NE(data, nullptr);
  data->body = world_->CreateSphere(4.0f, &desc);
  CZR_GameObject* ball = NewBall(80.0f, 88.0f, kBallFlying);
  PhysContact contact = ContactWith(ball, data->body, {0.0f, 0.0f, -1.0f, 0.0f});
  OnBallHitsEnemy(&contact);
  EXPECT_EQ(creature->m_state, 5);
  EXPECT_EQ(data->body, nullptr);
  EXPECT_FALSE(creature->Block()->flags & (OBJF_CRUSHABLE | OBJF_MATRIX_SET));
  EXPECT_GT(BallDataOf(ball)->direction.z, 0.9f);
  EXPECT_NEAR(BallDataOf(ball)->direction.Length(), 1.0f, 1e-6f);
}

// The fire and armour looks draw their own texture on the ball; the normal look its template's.
TEST_F(BallTest, TheFireAndArmourLooksDrawTheirTextureAndTheNormalLookTheTemplates) {
  CZR_GameObject* ball = NewBall(80.0f, 100.0f, kBallFlying);
  CZR_GraphServer* graphs = frame().m_pResourceServer->GraphServer();
  const struct {
    BallAppearance look;
    const char* texture;
  } kLooks[] = {{BallAppearance::kFire, "T_FireBall.tex"}, {BallAppearance::kArmour, "T_ArmorBAll.tex"}};
  for (const auto& look : kLooks) {
    GiveBallAppearance(ball, look.look);
    const TextureRecord* drawn = ball->TextureOverride();
    ASSERT_NE(drawn, nullptr) << look.texture;
    // Compares pointers: the ball must use the graph server's own record of that texture and not a
    // copy. After the normal look the override is null, so drawing falls back to the template's
    // texture.
    EXPECT_EQ(drawn, graphs->GetTexture(session_->names.IdByName(look.texture))) << look.texture;
    GiveBallAppearance(ball, BallAppearance::kNormal);
    EXPECT_EQ(ball->TextureOverride(), nullptr) << "after " << look.texture;
  }
}

TEST_F(BallTest, AFlyingBallReboundsFromTheWallsAndABrickInThePhysicsWorld) {
  CZR_GameObject* ball = NewBall(150.0f, 100.0f, kBallFlying, {0.8f, 0.0f, -0.6f, 0.0f});
  float maxX = 0.0f;
  // 600 ms at 73 units per second are about 44 units, 35 of them along x. Without a wall the ball
  // would end near x 185; staying below 160 and coming back under 150 shows a real rebound in the
  // physics world.
  for (int i = 0; i < 60; ++i) {
    Fly(ball, 1);
    maxX = std::max(maxX, ball->m_world.Row(3).x);
  }
  EXPECT_LT(maxX, 160.0f);
  EXPECT_GT(maxX, 155.0f);
  EXPECT_LT(BallDataOf(ball)->direction.x, 0.0f);
  EXPECT_LT(ball->m_world.Row(3).x, 150.0f);
  EXPECT_NEAR(ball->m_world.Row(3).y, 3.0f, 1.5f);

  CZR_GameObject* straight = NewBall(80.0f, 60.0f, kBallFlying);
  CZR_GameObject* brick = NewBrick(80.0f, 20.0f);
  float minZ = 100.0f;
  // 1200 ms give about 88 units of travel: some 30 from z 60 down to the brick and the rest back.
  // The brick's near face lies at 20 + 5 = 25, which the ball's centre must not reach, and the one
  // meeting must leave exactly one hit.
  for (int i = 0; i < 120; ++i) {
    Fly(straight, 1);
    minZ = std::min(minZ, straight->m_world.Row(3).z);
  }
  EXPECT_EQ(BrickDataOf(brick)->pendingHits, 1);
  EXPECT_GT(BallDataOf(straight)->direction.z, 0.9f);
  EXPECT_GT(minZ, 25.0f);
  EXPECT_GT(straight->m_world.Row(3).z, minZ + 10.0f);
}

}  // namespace
