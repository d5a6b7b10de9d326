// The paddle's weapons and their projectiles driven through their automats over an archive
// of their templates, in the game's physics world, with the fire input held on the real
// input manager: the charges of each kind, the cooldown, the rockets, the ballistic flight
// and the projectiles' contact table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "TestLog.h"
#include "automats/Automat_Board.h"
#include "automats/Automat_weapon.h"
#include "automats/BoardWeapon.h"
#include "automats/BrickData.h"
#include "automats/Bulet_Automat.h"
#include "automats/BulletData.h"
#include "automats/BulletRules.h"
#include "automats/ZapTarget.h"
#include "automats/ContactCallbacks.h"
#include "automats/GameWorld.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysContact.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

// Each id is a group index and an entry index, so these constants depend on the order of the Group
// and Entry calls in Archive. Moving an entry there means changing its constant here.
constexpr ResourceID kBoardAutomat = MakeResourceID(0, 0);
constexpr ResourceID kBulletAutomat = MakeResourceID(0, 1);
constexpr ResourceID kModelAutomat = MakeResourceID(0, 2);
constexpr ResourceID kLayer = MakeResourceID(1, 0);
constexpr ResourceID kMaterial = MakeResourceID(2, 0);
constexpr int kSpaceBar = 32;

// Builds the archive in memory. Each template starts as a copy of the plain part, so it shares the
// layer, the material and the unit scale, and then adds its own automat and box size.
formats::ArchiveWriter Archive() {
  std::vector<std::pair<std::string, formats::TemplateFields>> templates;
  formats::TemplateFields part;
  part.layerId = kLayer;
  part.materialId = kMaterial;
  part.scale[0] = part.scale[1] = part.scale[2] = 1.0f;
  templates.emplace_back("Ob_Part.god", part);
  formats::TemplateFields board = part;
  board.automatId = kBoardAutomat;
  board.boxSize[0] = 20.0f;
  templates.emplace_back("Board.god", board);
  formats::TemplateFields model = part;
  model.automatId = kModelAutomat;
  formats::PlacedFields barrel;
  // Group 3 is the templates and entry 0 is Ob_Part.god, so that part has to stay the first one
  // added.
  barrel.id = MakeResourceID(3, 0);
  model.children = {barrel};
  for (const char* name : {"Ob_WeaponCaseShot.god", "Ob_WeaponGun.god", "Ob_WeaponCannon.god"}) {
    templates.emplace_back(name, model);
  }
  formats::TemplateFields projectile = part;
  projectile.automatId = kBulletAutomat;
  projectile.boxSize[0] = 2.0f;
  for (const char* name : {"Ob_Bulet.god", "Ob_CannonBulet.god", "Ob_WeaponRocket.god", "Ob_WeaponSmartRocket.god",
                           "Ob_WeaponBalistick.god"}) {
    templates.emplace_back(name, projectile);
  }
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Board", {});
  writer.Entry("Bulet_Automat", {});
  writer.Entry("Automat_weapon", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Game", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Plain.mat", formats::MaterialRecordBytes({}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  // The templates are written in the order they were collected, which is what gives them their
  // entry indices.
  for (const auto& [name, fields] : templates) writer.Entry(name, formats::TemplateBytes(fields));
  return writer;
}

// The default serves the big rocket, the one remaining kind that these tests mount.
const char* ModelOf(std::uint16_t kind) {
  switch (kind) {
    case kWeaponCaseShot: return "Ob_WeaponCaseShot.god";
    case kWeaponGun: return "Ob_WeaponGun.god";
    case kWeaponRocket: return "Ob_WeaponRocket.god";
    case kWeaponSmartRocket: return "Ob_WeaponSmartRocket.god";
    case kWeaponCannon: return "Ob_WeaponCannon.god";
    default: return "Ob_WeaponBalistick.god";
  }
}

// The fixture joins an object session, a physics world and an input manager through the session's
// frame, then starts a paddle in play. A test mounts a weapon, holds fire and steps the paddle.
// Whatever is fired has to be stepped by its own CallUpdate, so a test can watch a projectile
// apart from the paddle.
class BoardWeapon : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<GameObjectSession>(Archive(), nullptr);
    CZR_GameMainFrame& frame = session_->frame;
    // The ids are looked up in this archive's names, so this has to follow the session's creation.
    // Flying later compares templates with them.
    ResolveWellKnownIds(session_->names);
    session_->Register("Automat_Board", new Automat_Board(&frame));
    session_->Register("Bulet_Automat", new Bulet_Automat(&frame));
    session_->Register("Automat_weapon", new Automat_weapon(&frame));
    float playField[kPlayFieldParamCount];
    // The world is built from the materials the session has loaded, and the frame must point to it
    // before any object with a body starts.
    world_.reset(CreateGameWorld(frame.m_Materials, playField));
    frame.m_pWorld = world_.get();
    input_ = std::make_unique<CZR_InputManager>(frame);
    frame.m_pInputManager = input_.get();
    // The cooldown is a global that outlives a test, so it is cleared here to let the first shot
    // of the next test go at once.
    WeaponCooldown = 0.0f;
    // A fixed seed makes the random draws repeat from run to run.
    crt::srand(1);
    board_ = session_->Create("Board.god");
    float* position = board_->Block()->position;
    position[0] = 80.0f;
    position[1] = 3.0f;
    position[2] = 163.0f;
    // The position is set before the start, and the state after it, so the paddle is in play
    // whatever state the start leaves.
    board_->m_pAutomat->StartObject(board_);
    board_->m_state = kBoardInPlay;
    BoardObject = board_;
  }

  // The global pointer is cleared first because the session owns the paddle. The session then goes
  // before the world, while the bodies its objects refer to still exist.
  void TearDown() override {
    BoardObject = nullptr;
    session_.reset();
    world_.reset();
  }

  // The paddle armed as a weapon prize arms it: the kind, the counter and the model, placed
  // and started through its own automat.
  CZR_GameObject* Mount(std::uint16_t kind, float charges) {
    // The paddle keeps only a pointer to the counter, so the value lives in the fixture, where it
    // stays valid after the weapon is gone and can still be checked.
    charges_ = charges;
    BoardData& data = Data();
    data.WeaponKind = kind;
    data.weaponCharges = kind == kWeaponBigRocket ? nullptr : &charges_;
    CZR_GameObject* model = session_->Create(ModelOf(kind));
    const float* p = board_->Block()->position;
    float* position = model->Block()->position;
    position[0] = p[0];
    position[1] = p[1] + 7.0f;
    position[2] = p[2] + 4.0f;
    // The rockets and the cannon are tilted before the start, as their automat gets them already
    // placed.
    if (kind == kWeaponRocket || kind == kWeaponCannon) model->Block()->angles[0] = 0.5f;
    if (kind == kWeaponSmartRocket) model->Block()->angles[0] = 1.0f;
    model->m_pAutomat->StartObject(model);
    data.weaponObject = model;
    return model;
  }

  void HoldFire(bool held) { input_->m_Keys[kSpaceBar] = held ? 1 : 0; }
  // Updates the paddle alone, by 10 ms unless told otherwise. Models and projectiles stay where
  // they are until a test steps them.
  void Frame(float ms = 10.0f) { board_->CallUpdate(ms); }
  BoardData& Data() { return *BoardDataOf(board_); }

  // Every "F: " line in the log since the last call.
  static std::vector<std::string> Shots(TestLog& log) {
    std::vector<std::string> shots;
    for (const std::string& line : log.NewLines()) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // test for the prefix.
      if (line.rfind("F: ", 0) == 0) shots.push_back(line);
    }
    return shots;
  }

  // A started projectile of the template at the position.
  CZR_GameObject* Projectile(const char* name, float x, float y, float z) {
    CZR_GameObject* object = session_->Create(name);
    float* position = object->Block()->position;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    object->m_pAutomat->StartObject(object);
    // The shot is put straight into flight, without the fade-in that a mounted rocket goes
    // through.
    object->m_state = kBulletFlying;
    return object;
  }

  // A brick as the bricks' set-up leaves it: its record and a sphere body of the material at
  // the place.
  BrickData* PlaceBrick(float x, float y, float z, GameMaterial material) {
    // Only the body gets the place and the material; the brick object's own position is left as
    // created. The targeting tests therefore depend on what is read from the body.
    CZR_GameObject* brick = session_->Create("Ob_Part.god");
    auto* record = new BrickData();
    brick->m_pAutomatData = record;
    PhysBodyDesc desc;
    // The owner is the way back from a body to its brick, for the target searches as well as for
    // the contact callback.
    desc.pOwner = brick;
    desc.position.Set(x, y, z, 1.0f);
    CPhysSphere* body = world_->CreateSphere(4.0f, &desc);
    body->SetMaterial(session_->frame.m_Materials[material]);
    record->body = body;
    return record;
  }

  // The active projectiles of the template.
  std::vector<CZR_GameObject*> Flying(ResourceID templateId) {
    std::vector<CZR_GameObject*> found;
    // An object may be drawn from either list of the layer, so both are searched. Inactive objects
    // can remain in them and are passed over.
    for (CPtrArray<CZR_GameObject>* list : {&session_->Layer(0).Opaque(), &session_->Layer(0).Transparent()}) {
      for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
        CZR_GameObject* object = list->m_ppItems[i];
        if (object->m_active && object->Block()->templateId == templateId) found.push_back(object);
      }
    }
    return found;
  }

  // A fired rocket's flight, frame by frame, until it ends or the frames run out.
  static void Fly(CZR_GameObject* rocket, int frames) {
    // Stops as soon as the rocket is inactive, so a large frame count is only an upper limit.
    for (int i = 0; i < frames && rocket->m_active; ++i) rocket->CallUpdate(10.0f);
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_InputManager> input_;
  CZR_GameObject* board_ = nullptr;
  float charges_ = 0.0f;
  fixtures::ScratchDirectory folder_;
};

// One weapon with its starting counter and what it should yield. The shots are one more than the
// charges, because a counter of 0 still allows a shot and the weapon ends when it reaches -1.
struct ChargeCase {
  std::uint16_t kind;
  float charges;
  int shots;
  const char* line;
  std::uint32_t pelletsPerShot;
  std::uint32_t* trailCounter;
  int leastFramesApart;  // of 10 ms
};

// Holds fire until the paddle has no weapon left and notes the frame of each logged shot. The gun,
// for instance, starts at 19, fires 20 times and leaves the counter at -1.
TEST_F(BoardWeapon, EachKindFiresItsChargesPlusOneShotsAtItsCooldownThenDisarms) {
  const ChargeCase cases[] = {
      {kWeaponCaseShot, 14.0f, 15, "F: CASE_SHOT", 7, &BulletTrailCounter, 100},
      {kWeaponGun, 19.0f, 20, "F: GUN", 1, &BulletTrailCounter, 35},
      {kWeaponCannon, 2.0f, 3, "F: CANON", 1, &CannonTrailCounter, 100},
      {kWeaponRocket, 4.0f, 5, "F: ROCKET", 1, &RocketTrailCounter, 100},
      {kWeaponSmartRocket, 4.0f, 5, "F: SMART_ROCKET", 1, &RocketTrailCounter, 100},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.line);
    TestLog log(folder_);
    // Reading the log once discards the lines already there, so only this weapon's shots are
    // counted.
    log.NewLines();
    CZR_GameObject* model = Mount(c.kind, c.charges);
    // The trail counters are globals shared by several kinds, so the test compares the growth and
    // not the value.
    const std::uint32_t trailsBefore = *c.trailCounter;
    HoldFire(true);
    std::vector<int> shotFrames;
    // The limit of 4000 frames is 40 seconds, well above the 14 seconds that the 15 case shots
    // need at one a second. It ends the loop if a weapon never disarms.
    for (int frame = 0; frame < 4000 && Data().WeaponKind != kWeaponNone; ++frame) {
      Frame();
      for (const std::string& shot : Shots(log)) {
        EXPECT_EQ(shot, c.line);
        shotFrames.push_back(frame);
      }
    }
    HoldFire(false);
    ASSERT_EQ(static_cast<int>(shotFrames.size()), c.shots);
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
      EXPECT_GE(shotFrames[i] - shotFrames[i - 1], c.leastFramesApart) << i;
    }
    // The rockets made a model for each shot but the last, then each fired model is the projectile.
    const bool rocket = c.kind == kWeaponRocket || c.kind == kWeaponSmartRocket;
    // A rocket on the paddle is itself the projectile. Five shots need four new ones after the
    // mounted one, while 15 case shots of 7 pellets make 105.
    const std::uint32_t made = rocket ? c.shots - 1 : c.shots * c.pelletsPerShot;
    EXPECT_EQ(*c.trailCounter - trailsBefore, made);
    EXPECT_EQ(charges_, -1.0f);
    EXPECT_EQ(Data().weaponCharges, nullptr);
    // The last rocket flies on, no longer the paddle's.
    if (rocket) EXPECT_EQ(Data().weaponObject, nullptr);
    if (!rocket) EXPECT_EQ(Data().weaponObject, model);
    // The paddle is emptied and the cooldown cleared so that the next weapon starts as the first
    // one did.
    Data().weaponObject = nullptr;
    WeaponCooldown = 0.0f;
  }
}

// With a counter of 0 the first shot is also the last. The paddle lets go of the rocket when it
// fires, so a life lost afterwards finds no weapon object to send away.
TEST_F(BoardWeapon, TheLastRocketInFlightIsNoLongerSentAwayByALostLife) {
  CZR_GameObject* rocket = Mount(kWeaponRocket, 0.0f);
  for (int i = 0; i < 40; ++i) rocket->CallUpdate(10.0f);  // it fades in
  ASSERT_EQ(rocket->m_state, kBulletFlying);
  HoldFire(true);
  Frame();
  HoldFire(false);
  EXPECT_EQ(Data().WeaponKind, kWeaponNone);
  EXPECT_EQ(Data().weaponObject, nullptr);
  EXPECT_TRUE(BulletDataOf(rocket)->launched);
  BoardLifeLost(board_);
  EXPECT_EQ(rocket->m_state, kBulletFlying);
  const float z = rocket->m_world.Row(3).z;
  rocket->CallUpdate(10.0f);
  // The rocket keeps moving towards minus z at 0.1 a millisecond, so 10 ms takes it 1 further.
  EXPECT_FLOAT_EQ(rocket->m_world.Row(3).z, z - 1.0f);
}

// The shot comes in the first frame although the cooldown stands at -5000. The paddle drops its
// pointer to the old counter without counting it down, so the value stays 5.
TEST_F(BoardWeapon, TheBigRocketFiresAtOnceWhateverTheCooldownAndLeavesNoCounter) {
  TestLog log(folder_);
  log.NewLines();
  CZR_GameObject* rocket = Mount(kWeaponBigRocket, 0.0f);
  float stale = 5.0f;
  Data().weaponCharges = &stale;  // a counter left from an earlier weapon
  WeaponCooldown = -5000.0f;
  HoldFire(true);
  Frame();
  EXPECT_EQ(Shots(log), std::vector<std::string>{"F: BIG_ROCKET"});
  EXPECT_EQ(Data().WeaponKind, kWeaponNone);
  EXPECT_EQ(Data().weaponObject, nullptr);
  EXPECT_EQ(Data().weaponCharges, nullptr);
  EXPECT_EQ(stale, 5.0f);
  const BulletData& flight = *BulletDataOf(rocket);
  EXPECT_TRUE(flight.fired);
  EXPECT_TRUE(flight.launched);
  // Fire is still held here, yet nothing more is logged, because the first shot has already
  // disarmed the paddle.
  Frame();
  EXPECT_TRUE(Shots(log).empty());
}

// The counter is known by its address. Releasing a different one changes nothing, while releasing
// the gun's own disarms the paddle and fades the model out.
TEST_F(BoardWeapon, ACounterThatGoesAwayEndsTheWeaponThatCountsOnIt) {
  CZR_GameObject* model = Mount(kWeaponGun, 19.0f);
  float other = 3.0f;
  ReleaseWeaponCharges(&other);
  EXPECT_EQ(Data().weaponCharges, &charges_);
  ReleaseWeaponCharges(&charges_);
  EXPECT_EQ(Data().WeaponKind, kWeaponNone);
  EXPECT_EQ(Data().weaponCharges, nullptr);
  EXPECT_EQ(Data().weaponObject, nullptr);
  EXPECT_EQ(model->m_state, kWeaponModelFadingOut);
  TestLog log(folder_);
  log.NewLines();
  HoldFire(true);
  Frame();
  EXPECT_TRUE(Shots(log).empty());
  // Disarming does not spend a charge, and holding fire afterwards does not either.
  EXPECT_EQ(charges_, 19.0f);

  // The big rocket counts nothing: it only forgets the counter.
  Mount(kWeaponBigRocket, 0.0f);
  // Mount gives the big rocket no counter, so one is set by hand to show that releasing it clears
  // the pointer and leaves the weapon armed.
  Data().weaponCharges = &other;
  ReleaseWeaponCharges(&other);
  EXPECT_EQ(Data().WeaponKind, kWeaponBigRocket);
  EXPECT_EQ(Data().weaponCharges, nullptr);
}

// Works out each step of the flight beforehand and compares the bullet with it.
TEST_F(BoardWeapon, AGunBulletKeepsItsXFallsAndBouncesAtTwo) {
  Mount(kWeaponGun, 19.0f);
  HoldFire(true);
  Frame();
  HoldFire(false);
  const std::vector<CZR_GameObject*> bullets = Flying(WellKnownIds.Ob_Bulet);
  ASSERT_EQ(bullets.size(), 1u);
  CZR_GameObject* bullet = bullets[0];
  BulletData& data = *BulletDataOf(bullet);
  EXPECT_TRUE(data.ballistic);
  const float x = bullet->m_world.Row(3).x;
  int bounces = 0;
  for (int i = 0; i < 1000 && bullet->m_active; ++i) {
    // The speed drops by 0.0001 for each millisecond before the bullet moves, so the expected
    // height uses the reduced speed. The other order would predict a slightly different step for
    // the bounce.
    const float before = data.verticalSpeed - 1.0f * 0.0001f;
    const float y = bullet->m_world.Row(3).y + before * 1.0f;
    bullet->CallUpdate(1.0f);
    // A falling bullet that would pass below 2 turns back with 0.7 of its speed: -0.05 becomes
    // 0.035. One that is already rising is not turned again.
    if (y < 2.0f && before < 0.0f) {
      EXPECT_FLOAT_EQ(data.verticalSpeed, before * -0.7f);
      ++bounces;
    }
    EXPECT_GE(bullet->m_world.Row(3).y, 2.0f);
    EXPECT_EQ(bullet->m_world.Row(3).x, x);
  }
  // Without this the test could pass on a bullet that never came down to the floor.
  EXPECT_GE(bounces, 1);
}

TEST_F(BoardWeapon, PelletsAimNowAndThenAtABrickAheadElseFlyInTheSpread) {
  // The pellets leave from (80, 10, 165); this brick lies inside the aim cone ahead.
  const CVector4 toBrick = CVector4{4.0f, 0.0f, -105.0f, 0.0f}.Normalize();
  PlaceBrick(84.0f, 10.0f, 60.0f, kMaterialStone);
  PlaceBrick(20.0f, 10.0f, 60.0f, kMaterialStone);  // outside the cone
  Mount(kWeaponCaseShot, 14.0f);
  HoldFire(true);
  // 250 frames are 2.5 seconds, enough for shots at about 0, 1 and 2 seconds, 21 pellets in all.
  // Only the paddle is stepped, so the pellets are all still active when counted.
  for (int i = 0; i < 250; ++i) Frame();  // three shots, a second apart
  const std::vector<CZR_GameObject*> pellets = Flying(WellKnownIds.Ob_Bulet);
  ASSERT_EQ(pellets.size(), 21u);
  const float spread = std::tan(0.2f);
  int aimed = 0;
  for (CZR_GameObject* pellet : pellets) {
    const CVector4& d = BulletDataOf(pellet)->direction;
    EXPECT_LT(d.z, 0.0f);
    // The paddle bobs: the origin is a little above or below y 10.
    if (d.Distance(toBrick) < 0.01f) {
      ++aimed;
      continue;
    }
    // A pellet that is not aimed goes level or upwards, by at most tan(0.2), about 0.203 for each
    // unit ahead. Sideways it may stray half as much to either side.
    EXPECT_GE(d.y, 0.0f);
    EXPECT_LE(d.y / -d.z, spread + 1e-6f);
    EXPECT_LE(std::fabs(d.x / d.z), 0.5f * spread + 1e-6f);
  }
  // Both limits matter: some pellets must aim at the brick, but not every one.
  EXPECT_GT(aimed, 0);
  EXPECT_LT(aimed, 21);
}

// Starting with one charge gives two rockets. The first is fired with no brick in the world, and
// the second is already on the paddle when the brick is placed.
TEST_F(BoardWeapon, ASmartRocketWithoutATargetExplodesAboveEightyAndOneWhoseTargetLeftHovers) {
  CZR_GameObject* lone = Mount(kWeaponSmartRocket, 1.0f);
  Fly(lone, 40);
  HoldFire(true);
  Frame();
  HoldFire(false);
  Fly(lone, 500);
  EXPECT_FALSE(lone->m_active);
  EXPECT_GT(lone->m_world.Row(3).y, 80.0f);

  BrickData* brick = PlaceBrick(80.0f, 3.0f, 40.0f, kMaterialStone);
  CZR_GameObject* target = static_cast<CZR_GameObject*>(brick->body->GetOwner());
  CZR_GameObject* rocket = Data().weaponObject;
  ASSERT_NE(rocket, nullptr);
  // Forty frames let the new rocket finish its fade-in before it is fired.
  Fly(rocket, 40);
  // The paddle has had no frames since the first shot, so the cooldown would still be running.
  WeaponCooldown = 0.0f;
  HoldFire(true);
  Frame();
  HoldFire(false);
  BulletData& flight = *BulletDataOf(rocket);
  // The climb ends when launched is cleared, and only then is the target checked.
  for (int i = 0; i < 500 && flight.launched; ++i) rocket->CallUpdate(10.0f);
  ASSERT_EQ(flight.target, target);
  // The brick leaves play: its body goes, then the brick itself.
  brick->body->Destroy();
  // The record must not keep a pointer to the destroyed body, since the search for targets goes on
  // in the next updates.
  brick->body = nullptr;
  target->m_active = false;
  // One update lets the rocket notice the loss. The place it has then is the one it must hold for
  // the following 20 frames.
  rocket->CallUpdate(10.0f);
  const CVector4 hover = rocket->m_world.Row(3);
  Fly(rocket, 20);
  EXPECT_TRUE(rocket->m_active);
  EXPECT_EQ(rocket->m_world.Row(3), hover);
  BrickData* next = PlaceBrick(120.0f, 3.0f, 40.0f, kMaterialOrder);
  // The first update only picks the new brick, and the next one moves the rocket.
  rocket->CallUpdate(10.0f);
  EXPECT_EQ(flight.target, next->body->GetOwner());
  rocket->CallUpdate(10.0f);
  EXPECT_FALSE(rocket->m_world.Row(3) == hover);
}

// The heights are chosen so that each excluded body stands above the expected answer. For the big
// rocket the order brick at 5 wins, although the barrier piece, the container, the undestroyable
// brick, the creature and the wall are all higher.
TEST_F(BoardWeapon, TheRocketsAimOnlyAtWhatTheyMayStrike) {
  CZR_GameMainFrame& frame = session_->frame;
  BrickData* order = PlaceBrick(10.0f, 5.0f, 10.0f, kMaterialOrder);
  PlaceBrick(20.0f, 3.0f, 10.0f, kMaterialStone);
  PlaceBrick(30.0f, 20.0f, 10.0f, kMaterialStone)->barrierPiece = true;
  PlaceBrick(40.0f, 15.0f, 10.0f, kMaterialStone)->container = true;
  PlaceBrick(50.0f, 12.0f, 10.0f, kMaterialOrder)->undestroyable = true;
  BrickData* creature = PlaceBrick(60.0f, 9.0f, 10.0f, kMaterialEnemy);
  BrickData* wall = PlaceBrick(70.0f, 30.0f, 10.0f, kMaterialWall);
  const BodyTarget big = HighestBigRocketTarget(frame);
  EXPECT_EQ(big.owner, order->body->GetOwner());
  EXPECT_EQ(big.position.y, 5.0f);
  // The smart rocket's zap targets take in the creature.
  EXPECT_EQ(HighestZapTarget(frame, false).owner, creature->body->GetOwner());
  EXPECT_FALSE(IsZapTarget(frame, *wall->body));
  EXPECT_TRUE(IsZapTarget(frame, *order->body));
}

// Heights are compared with their sign: 5 beats -50, although -50 lies further from the ground.
TEST_F(BoardWeapon, ABrickSunkBelowTheGroundIsLowerThanAnyAboveItWhateverItsDepth) {
  PlaceBrick(0.0f, -50.0f, 10.0f, kMaterialStone);
  BrickData* above = PlaceBrick(10.0f, 5.0f, 10.0f, kMaterialStone);
  EXPECT_EQ(HighestZapTarget(session_->frame, false).owner, above->body->GetOwner());
}

// Both shots start at z 100 and get one 10 ms step. The pellet covers 2 and the plasma shot 1, in
// opposite directions along z.
TEST_F(BoardWeapon, APlasmaShotFliesAtHalfThePaddlesSpeedAndEndsOutOfTheBox) {
  CZR_GameObject* pellet = Projectile("Ob_Bulet.god", 80.0f, 10.0f, 100.0f);
  CZR_GameObject* plasma = Projectile("Ob_Bulet.god", 80.0f, 10.0f, 100.0f);
  BulletDataOf(pellet)->direction = {0.0f, 0.0f, -1.0f, 0.0f};
  MarkPlasmaShot(plasma, {0.0f, 0.0f, 1.0f, 0.0f});
  pellet->CallUpdate(10.0f);
  plasma->CallUpdate(10.0f);
  EXPECT_FLOAT_EQ(pellet->m_world.Row(3).z, 98.0f);
  EXPECT_FLOAT_EQ(plasma->m_world.Row(3).z, 101.0f);
  // Eighty more steps could carry the shot to z 181 at most. It leaves the box on the way, which
  // deactivates it and gives up its body.
  for (int i = 0; i < 80; ++i) plasma->CallUpdate(10.0f);
  EXPECT_FALSE(plasma->m_active);
  EXPECT_EQ(BulletDataOf(plasma)->body, nullptr);
}

// A brick of the game's materials with a body, its record filled in as the bricks' set-up
// fills it.
struct BrickCase {
  const char* what;
  BulletKind kind;
  bool heavy;
  bool undestroyable;
  bool barrier;
  // Tells whether the record points to the body. The body itself is in the world in either case,
  // so that there is something to touch.
  bool body;
  std::uint16_t pendingHits;
  bool projectileHit;
};

// Two results are checked for each pair. The brick gets 10 hits from a heavy shot and 3 from the
// others, but none if it is a barrier piece or its record has no body. An undestroyable brick
// stops every shot in the table. Otherwise heavy shots and the big rocket pass on, as does a shot
// that gave no hits.
TEST_F(BoardWeapon, AProjectileStrikesABrickByTheDecisionTable) {
  const BrickCase cases[] = {
      {"bullet, brick", kBulletPlain, false, false, false, true, 3, true},
      {"shell, brick", kBulletPlain, true, false, false, true, 10, false},
      {"big rocket, brick", kBulletBigRocket, false, false, false, true, 3, false},
      {"rocket, brick", kBulletRocket, false, false, false, true, 3, true},
      {"bullet, barrier piece", kBulletPlain, false, false, true, true, 0, false},
      {"bullet, undestroyable", kBulletPlain, false, true, false, true, 3, true},
      {"bullet, brick without body", kBulletPlain, false, false, false, false, 0, false},
      {"shell, undestroyable", kBulletPlain, true, true, false, true, 10, true},
      {"smart rocket, undestroyable", kBulletSmartRocket, false, true, false, true, 3, true},
      {"big rocket, undestroyable barrier", kBulletBigRocket, false, true, true, true, 0, true},
      {"rocket, undestroyable without body", kBulletRocket, false, true, false, false, 0, true},
  };
  CZR_GameMainFrame& frame = session_->frame;
  for (const BrickCase& c : cases) {
    SCOPED_TRACE(c.what);
    CZR_GameObject* shot = Projectile("Ob_Bulet.god", 80.0f, 10.0f, 100.0f);
    BulletData& bullet = *BulletDataOf(shot);
    bullet.kind = c.kind;
    bullet.heavy = c.heavy;
    CZR_GameObject* brick = session_->Create("Ob_Part.god");
    auto* record = new BrickData();
    brick->m_pAutomatData = record;
    record->undestroyable = c.undestroyable;
    record->barrierPiece = c.barrier;
    PhysBodyDesc desc;
    desc.pOwner = brick;
    CPhysSphere* brickBody = world_->CreateSphere(4.0f, &desc);
    // The material has to agree with the flag in the record, as an undestroyable brick has a
    // material of its own.
    brickBody->SetMaterial(frame.m_Materials[c.undestroyable ? kMaterialUnDestroy : kMaterialStone]);
    if (c.body) record->body = brickBody;
    // Either order of the pair.
    for (bool bulletFirst : {true, false}) {
      // Both results are cleared so that the second order of the pair is judged by itself.
      record->pendingHits = 0;
      bullet.hit = false;
      // The contact is made by hand and given to the callback directly, so the outcome does not
      // depend on the world finding a collision.
      PhysContact contact{};
      contact.pBody1 = bulletFirst ? bullet.body : brickBody;
      contact.pBody2 = bulletFirst ? brickBody : bullet.body;
      OnBulletHit(&contact);
      EXPECT_EQ(record->pendingHits, c.pendingHits);
      EXPECT_EQ(bullet.hit, c.projectileHit);
    }
    // The body and the shot are removed before the next case, which makes its own pair at the same
    // places.
    brickBody->Destroy();
    shot->DeactivateTree();
  }
}

// The body has the stone material of an ordinary brick but no owner, so the missing owner is the
// only reason for the shot to stay unmarked.
TEST_F(BoardWeapon, AContactWithoutBothOwnersChangesNothing) {
  CZR_GameObject* shot = Projectile("Ob_Bulet.god", 80.0f, 10.0f, 100.0f);
  PhysBodyDesc desc;
  CPhysSphere* bare = world_->CreateSphere(4.0f, &desc);
  bare->SetMaterial(session_->frame.m_Materials[kMaterialStone]);
  PhysContact contact{};
  contact.pBody1 = BulletDataOf(shot)->body;
  contact.pBody2 = bare;
  OnBulletHit(&contact);
  EXPECT_FALSE(BulletDataOf(shot)->hit);
}

}  // namespace
