// The bricks' set-up over an archive written by the format writers, with the game's
// physics world: the kinds, hit points, bodies, doors, switches, gate links and motion
// groups as StartObject leaves them, and the shadow plane.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Shadow.h"
#include "automats/BrickData.h"
#include "automats/BrickEffect.h"
#include "automats/Brick_Automat.h"
#include "automats/GameWorld.h"
#include "formats/ParticleWriter.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"
#include "platform/d3dx8/xfile_samples.h"

namespace {

// The type key of the Images group in the archive built below.
constexpr std::uint32_t kImageTypeKey = 1;

// Case counts in these names: set-up reads kinds from them, and "Ob_UNIQUE" is matched exactly.
// Most of the templates share the same fields, so the name alone makes one a door, a switch or a
// gate.
const char* const kBrickTemplates[] = {
    "Ob_Brick.god",
    "Ob_Round.god",
    "Ob_Meshy.god",
    "Ob_NoBody.god",
    "Ob_MeshWithoutMesh.god",
    "Ob_Glassy.god",
    "Ob_UNIQUE_container.god",
    "Ob_UNIQUE_Stone.god",
    "Ob_block_immune.god",
    "Ob_Barier_Ball.god",
    "Ob_Machine_DOOR_Left.god",
    "Ob_Machine_DOOR_Right.god",
    "Ob_Machine_bomb.god",
    "Ob_Sedge.god",
    "Ob_Machine_SwitchRed.god",
    "Ob_Machine_BORE.god",
    "Ob_Machine_Tel_GateRedEnter.god",
    "Ob_Machine_Tel_GateRedExit.god",
    "Ob_Machine_Tel_GateBlueExit.god",
};

// Builds the archive in dependency order. EntryId is asked for an entry only after that entry has
// been written, so automats, layers, images, textures, materials and meshes come before the
// templates that refer to them. A new template must keep to that order.
formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Brick_Automat", {});
  writer.Entry("Automat_Shadow", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Bricks", {});
  writer.Entry("Effects", {});
  writer.Group("Sfx", 1);
  formats::ParticleEffectFields effect;
  effect.emitters.emplace_back();
  writer.Entry("SFX_Spark.pts", formats::ParticleEffectBytes(effect));
  writer.Entry("Bore_smoke.pts", formats::ParticleEffectBytes(effect));
  writer.Group("Images", kImageTypeKey);
  // 32 by 8 white pixels, so the four columns of T_Anim.tex below are cells of 8 by 8.
  writer.Entry("white.tga", formats::TgaBytes(32, 8, 24, std::vector<std::uint32_t>(32 * 8, 0xFFFFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  const std::int32_t white = formats::EntryId(writer, "white.tga");
  for (const char* name : {"T_Plain.tex", "T_x(hp=3).tex", "T_x(hp=z).tex", "T_ExpBlockTexture.tex",
                           "T_Water_Anime.tex", "T_M_Mashine_Glass.tex"}) {
    writer.Entry(name, formats::TextureRecordBytes({.bitmapId = white}));
  }
  // The one texture here given more than one frame, which is what marks a brick's texture as
  // animated.
  writer.Entry("T_Anim.tex", formats::TextureRecordBytes({.bitmapId = white, .columns = 4, .frameCount = 4}));
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Plain.mat", formats::MaterialRecordBytes({}));
  writer.Group("Meshes", CZR_MeshServer::kTypeKey);
  writer.Entry("Cube.x", xfile_samples::Bytes(xfile_samples::CubeText()));

  // The fields the brick templates have in common. The box of 10 by 4 by 6 sets the numbers the
  // body tests expect: 240 cubic units give a BrickVolume of 0.12. The writer is captured by
  // reference, so the IDs are looked up in the archive as it stands at each call.
  const auto brick = [&](std::int32_t shape) {
    formats::TemplateFields t;
    t.automatId = formats::EntryId(writer, "Brick_Automat");
    t.layerId = formats::EntryId(writer, "Layer_Bricks");
    t.materialId = formats::EntryId(writer, "M_Plain.mat");
    t.renderKind = kRenderMesh;
    t.bodyShape = shape;
    t.scale[0] = t.scale[1] = t.scale[2] = 1;
    t.boxSize[0] = 10, t.boxSize[1] = 4, t.boxSize[2] = 6;
    return t;
  };
  writer.Group("Templates", kObjectTemplateTypeKey);
  for (const char* name : kBrickTemplates) {
    const std::string n = name;
    formats::TemplateFields t = brick(2);
    // The exceptions to the box shape 2. Shape 1 becomes a sphere and shape 8 with Cube.x a mesh,
    // while shape 3, and shape 16 without an extra mesh, yield no body at all.
    if (n == "Ob_Round.god") t.bodyShape = 1;
    if (n == "Ob_Meshy.god") t.bodyShape = 8, t.extraMeshId = formats::EntryId(writer, "Cube.x");
    if (n == "Ob_NoBody.god") t.bodyShape = 3;
    if (n == "Ob_MeshWithoutMesh.god") t.bodyShape = 16;
    // The glass texture goes into the template's state because the glass test reads the template's
    // texture, not the one an object carries itself.
    if (n == "Ob_Glassy.god") t.states = {{.textureId = formats::EntryId(writer, "T_M_Mashine_Glass.tex"), .frameCount = 1}};
    writer.Entry(name, formats::TemplateBytes(t));
  }
  // The shadow template is left without an automat. The plane copies its render kind and layer,
  // then adds Automat_Shadow.
  formats::TemplateFields shadow;
  shadow.renderKind = kRenderFlat;
  shadow.layerId = formats::EntryId(writer, "Layer_Bricks");
  writer.Entry("Ob_ShadowBrick.god", formats::TemplateBytes(shadow));
  formats::TemplateFields plane = shadow;
  plane.automatId = formats::EntryId(writer, "Automat_Shadow");
  writer.Entry("Ob_ShadowBrickPlane.god", formats::TemplateBytes(plane));
  return writer;
}

// What a level would write into an object's block. The defaults put a switched-on brick inside the
// field, without a texture, effect, path or motion group of its own, so a test names only what it
// varies.
struct Placement {
  float position[3] = {80.0f, 10.0f, 60.0f};
  float angles[3] = {0.0f, 0.0f, 0.0f};
  const char* texture = nullptr;
  const char* effect = nullptr;
  std::uint32_t flags = 0;
  std::uint16_t motionGroup = kNoGroup;
  std::uint8_t switchedOn = 1;
  CZR_Path* path = nullptr;  // the object's own path, as the level binds it
};

// Runs the real set-up against a real physics world: SetUp builds the session from Archive(), the
// world and the automats, and Start then places one object and hands it to the bricks' automat.
// The frame holds plain pointers to the world and the level, so the fixture must keep both alive
// while objects use them.
class BrickSetup : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    // WellKnownIds is global to the test program. Resolving it against this archive would leak
    // into other tests (BrickKinds counts on -1), so the old table is kept and put back in
    // TearDown.
    savedIds_ = WellKnownIds;
    ResolveWellKnownIds(session_->names);
    // The world must exist before the first Start, as set-up adds the bricks' bodies to it.
    world_.reset(CreateGameWorld(frame().m_Materials, frame().m_PlayFieldParams));
    frame().m_pWorld = world_.get();
    bricks_ = new Brick_Automat(&frame());
    session_->Register("Brick_Automat", bricks_);
    session_->Register("Automat_Shadow", new Automat_Shadow(&frame()));
    // The log file lies in the session's scratch folder, so the log can be opened only once the
    // session exists.
    log_ = std::make_unique<CZR_Log>((session_->scratch.path() / "Exception.log").string());
    log_->Open();
  }
  void TearDown() override {
    // The order matters. The log closes before the session takes its scratch folder away, the
    // level is deleted while the frame that points to it still exists, and the session's objects
    // go before the world that holds their bodies. In tests that made no level the delete meets a
    // null pointer and does nothing.
    log_.reset();
    delete frame().m_pLevel;
    frame().m_pLevel = nullptr;
    session_.reset();
    world_.reset();
    WellKnownIds = savedIds_;
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  ResourceID Id(const char* name) { return session_->names.IdByName(name); }

  // An object of the template placed as a level places it, then started.
  CZR_GameObject* Start(const char* templateName, const Placement& at = {}) {
    // Set-up reads the block, so it has to be filled completely before StartObject. A z of 181,
    // for instance, puts the brick out of play at once, and the texture's name decides its hit
    // points.
    CZR_GameObject* object = session_->Create(templateName);
    EXPECT_NE(object, nullptr) << templateName;
    GameObjectBlock& block = *object->Block();
    for (int axis = 0; axis < 3; ++axis) {
      block.position[axis] = at.position[axis];
      block.angles[axis] = at.angles[axis];
    }
    // A null name turns into kNoResource, which leaves the object without a texture or effect of
    // its own. Id() is not called on null.
    block.textureId = at.texture ? Id(at.texture) : kNoResource;
    block.effectId = at.effect ? Id(at.effect) : kNoResource;
    // Assigned rather than or-ed in, so with the default of 0 the kind bits a test finds
    // afterwards were set by StartObject.
    block.flags = at.flags;
    block.motionGroup = at.motionGroup;
    block.switchedOn = at.switchedOn;
    object->m_pPath = at.path;
    bricks_->StartObject(object);
    return object;
  }
  static BrickData& Data(CZR_GameObject* object) { return *BrickDataOf(object); }
  std::int32_t Material(GameMaterial material) { return frame().m_Materials[material]; }
  // Goes from the game's material to its index in the frame's table and from there to the world's
  // record. Tests compare the pointer with the body's m_pMaterial, so they check for the very same
  // record, not for equal values.
  const CPhysMaterial* WorldMaterial(GameMaterial material) { return world_->GetMaterial(Material(material)); }
  // Reads the file afresh at each call while log_ still has it open, so a message is found only if
  // it has already reached the file.
  std::string LogText() const {
    std::ifstream file(log_->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_Log> log_;
  Brick_Automat* bricks_ = nullptr;
  WellKnownIdTable savedIds_;
};

::testing::AssertionResult Near(const CVector4& actual, float x, float y, float z, float w) {
  const float expected[4] = {x, y, z, w};
  // Compares w as well, which tells a point (w = 1) from a direction (w = 0). The first component
  // that is off by more than 1e-4 ends the check and is named in the message.
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(actual.Component(i) - expected[i]) > 1e-4f) {
      return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                           << actual.w << ") component " << i << " not " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Checks name, texture and body together, row by row. In "T_x(hp=3).tex" the parenthesis is at
// index 3, so the digit is read at index 7 and gives 3; a "z" there gives 0, and a name without a
// parenthesis gives 1. The true machines end with 0 hit points.
TEST_F(BrickSetup, KindsFromTemplatesTexturesAndNames) {
  // The flags are compared for equality, so one stray bit fails a row. A true machine loses
  // OBJF_BRICK, whereas the glass block keeps it and gains OBJF_MACHINERY without counting as a
  // machine.
  constexpr std::uint32_t kOrdinary = OBJF_BODY_MATRIX | OBJF_BRICK;
  constexpr std::uint32_t kMachine = OBJF_BODY_MATRIX | OBJF_MACHINERY;
  const struct {
    const char* templateName;
    const char* texture;
    std::uint32_t flags;  // the kind bits StartObject leaves
    std::int32_t hitPoints;
    GameMaterial material;
    // Static and undestroyable are separate properties: the barrier is static yet destroyable, and
    // the bore is undestroyable yet not static.
    bool isStatic, undestroyable, explosive, water, unique, container, machine;
  } cases[] = {
      {"Ob_Brick.god", "T_Plain.tex", kOrdinary, 1, kMaterialStone, false, false, false, false, false, false, false},
      {"Ob_Brick.god", nullptr, kOrdinary, 1, kMaterialStone, false, false, false, false, false, false, false},
      {"Ob_Brick.god", "T_x(hp=3).tex", kOrdinary, 3, kMaterialStone, false, false, false, false, false, false, false},
      {"Ob_Brick.god", "T_x(hp=z).tex", kOrdinary, 0, kMaterialStone, false, false, false, false, false, false, false},
      {"Ob_Brick.god", "T_ExpBlockTexture.tex", kOrdinary, 1, kMaterialStone, false, false, true, false, false, false, false},
      {"Ob_Brick.god", "T_Water_Anime.tex", kOrdinary, 1, kMaterialStone, false, false, false, true, false, false, false},
      {"Ob_Machine_bomb.god", nullptr, kOrdinary, 1, kMaterialStone, false, false, true, false, false, false, false},
      {"Ob_block_immune.god", "T_x(hp=3).tex", kOrdinary, 3, kMaterialUnDestroy, true, true, false, false, false, false, false},
      {"Ob_Glassy.god", nullptr, kOrdinary | OBJF_MACHINERY | OBJF_GLASS, 1, kMaterialUnDestroy, true, true, false, false, false, false, false},
      {"Ob_UNIQUE_Stone.god", nullptr, kOrdinary, 1, kMaterialStone, false, false, false, false, true, false, false},
      {"Ob_UNIQUE_container.god", nullptr, kOrdinary, 1, kMaterialStone, false, false, false, false, true, true, false},
      {"Ob_Sedge.god", nullptr, kOrdinary | OBJF_PLANT, 1, kMaterialStone, false, false, false, false, true, false, false},
      {"Ob_Barier_Ball.god", nullptr, kOrdinary | OBJF_DISABLED, 1, kMaterialStone, true, false, false, false, false, false, false},
      {"Ob_Machine_BORE.god", nullptr, kMachine | OBJF_BORE, 0, kMaterialUnDestroy, false, true, false, false, false, false, true},
      {"Ob_Machine_SwitchRed.god", nullptr, kMachine | OBJF_SWITCH, 0, kMaterialUnDestroy, false, true, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.templateName) + " " + (c.texture ? c.texture : "-"));
    Placement at;
    at.texture = c.texture;
    CZR_GameObject* object = Start(c.templateName, at);
    const BrickData& data = Data(object);
    // Fatal on purpose, because the checks below go through the body.
    ASSERT_NE(data.body, nullptr);
    EXPECT_EQ(object->Block()->flags, c.flags);
    EXPECT_EQ(data.hitPoints, c.hitPoints);
    EXPECT_EQ(data.body->m_pMaterial, WorldMaterial(c.material));
    EXPECT_EQ(data.body->m_static != 0, c.isStatic);
    EXPECT_EQ(data.undestroyable, c.undestroyable);
    EXPECT_EQ(data.explosive, c.explosive);
    EXPECT_EQ(data.water, c.water);
    EXPECT_EQ(data.unique, c.unique);
    EXPECT_EQ(data.container, c.container);
    EXPECT_EQ(data.machine, c.machine);
    EXPECT_EQ(data.outOfPlay, false);
    EXPECT_EQ(object->m_state, 0);
  }
}

// Comparing the masked flags with both bits demands that both are set, while comparing with 0
// demands that neither is. Testing the mask for non-zero would let a body with just one of them
// through.
TEST_F(BrickSetup, IntegratorsAndSleepFollowTheKind) {
  const BrickData& brick = Data(Start("Ob_Brick.god"));
  EXPECT_EQ(brick.body->m_pIntegrator, &CPhysBody::IntegrateSettling);
  EXPECT_EQ(brick.body->m_flags & (PHYS_GRAVITY | PHYS_CAN_SLEEP), PHYS_GRAVITY | PHYS_CAN_SLEEP);
  EXPECT_STREQ(brick.body->m_name, "brick");

  const BrickData& barrier = Data(Start("Ob_Barier_Ball.god"));
  EXPECT_STREQ(barrier.body->m_name, "BrickDisabled");
  EXPECT_EQ(barrier.body->m_grounded, 1);
  EXPECT_EQ(barrier.body->m_flags & PHYS_CAN_SLEEP, 0u);

  const BrickData& container = Data(Start("Ob_UNIQUE_container.god"));
  EXPECT_EQ(container.body->m_pIntegrator, &CPhysBody::IntegrateLinearFall);
  EXPECT_EQ(container.body->m_flags & PHYS_CAN_SLEEP, 0u);

  const BrickData& bore = Data(Start("Ob_Machine_BORE.god"));
  EXPECT_EQ(bore.body->m_pIntegrator, &CPhysBody::IntegrateLinearFall);
  EXPECT_FLOAT_EQ(bore.body->m_mass, 0.24f);  // the bore keeps its mass and falls
  EXPECT_EQ(bore.boreWorkTime, 5000.0f);
  // The bore falls without PHYS_GRAVITY: its downward motion is left to IntegrateLinearFall.
  EXPECT_EQ(bore.body->m_flags & (PHYS_GRAVITY | PHYS_CAN_SLEEP), 0u);

  const BrickData& lever = Data(Start("Ob_Machine_SwitchRed.god"));
  EXPECT_EQ(lever.body->m_pIntegrator, &CPhysBody::IntegrateNone);
  EXPECT_EQ(lever.body->m_mass, 0.0f);
  EXPECT_EQ(lever.body->m_inertia, 0.0f);
}

// The turn of 0.5 about one axis keeps the expected rows different from the identity, so a body
// that ignored the placement's angles would fail.
TEST_F(BrickSetup, BodiesAreSizedFromTheTemplateAndDriveTheWorldMatrix) {
  Placement at;
  at.position[0] = 40.0f;
  at.angles[1] = 0.5f;
  CZR_GameObject* box = Start("Ob_Brick.god", at);
  const CPhysBody& body = *Data(box).body;
  EXPECT_EQ(body.m_type, kShapeBox);
  // The box gives 0.12 from BrickVolume, and the mass is twice that, 0.24. The base inertia scales
  // the same volume by 160 for a box (19.2) and by 50 for the sphere below (6).
  EXPECT_FLOAT_EQ(body.m_mass, 0.12f * 2.0f);
  EXPECT_FLOAT_EQ(body.m_baseInertia, 0.12f * 160.0f);
  // The body writes straight into the object's world matrix, so there is no second copy to keep in
  // step.
  EXPECT_EQ(body.m_pMatrix, &box->m_world);
  EXPECT_EQ(body.GetOwner(), box);
  EXPECT_TRUE(Near(box->m_world.Row(3), 40.0f, 10.0f, 60.0f, 1.0f));
  CMatrix4 turned;
  EulerToMatrix(turned, 0.0f, 0.5f, 0.0f);
  for (int row = 0; row < 3; ++row) {
    const CVector4& r = turned.Row(row);
    EXPECT_TRUE(Near(box->m_world.Row(row), r.x, r.y, r.z, 0.0f)) << row;
  }

  const CPhysBody& round = *Data(Start("Ob_Round.god")).body;
  EXPECT_EQ(round.m_type, kShapeSphere);
  EXPECT_FLOAT_EQ(round.m_baseInertia, 0.12f * 50.0f);
  EXPECT_EQ(Data(Start("Ob_Meshy.god")).body->m_type, kShapeMesh);
}

TEST_F(BrickSetup, ATemplateWithoutABodyShapeMakesNoBrick) {
  for (const char* name : {"Ob_NoBody.god", "Ob_MeshWithoutMesh.god"}) {
    // Counted anew for each name, so the comparison below covers this one Start: a failed set-up
    // must not leave a body behind in the world.
    const std::uint16_t bodies = world_->m_pBodies.m_nCount;
    CZR_GameObject* object = Start(name);
    EXPECT_EQ(Data(object).body, nullptr) << name;
    EXPECT_FALSE(object->m_active || object->m_visible || object->m_inUse) << name;
    EXPECT_EQ(world_->m_pBodies.m_nCount, bodies) << name;
    // The message carries the template's name, so the first template's line cannot satisfy the
    // check for the second.
    EXPECT_NE(LogText().find(std::string("Brick without a body: ") + name), std::string::npos);
  }
}

TEST_F(BrickSetup, ShadowOutOfPlayAndAnimatedTexture) {
  Placement at;
  // Far enough along z to lie outside the field; the default of 60 lies inside.
  at.position[2] = 181.0f;
  at.texture = "T_Anim.tex";
  CZR_GameObject* object = Start("Ob_Brick.god", at);
  const BrickData& data = Data(object);
  EXPECT_TRUE(data.outOfPlay);
  ASSERT_NE(data.shadow, nullptr);
  EXPECT_EQ(data.blob, data.shadow);  // where the shadow pass reads it
  EXPECT_FALSE(data.shadow->m_visible || data.shadow->m_active);
  EXPECT_EQ(data.shadow->Block()->templateId, Id("Ob_ShadowBrick.god"));
  EXPECT_TRUE(data.animatedTexture);
  EXPECT_LT(data.textureClock, 4000.0f);
  // The clock counts milliseconds and a frame lasts 1000 of them: a clock of 2500 shows frame 2.
  // Staying below 4000 keeps the index within 0 to 3, the four frames of T_Anim.tex. The starting
  // value itself is not fixed, only its range.
  EXPECT_EQ(object->m_frameIndex, static_cast<std::int32_t>(data.textureClock * 0.001f));
  EXPECT_EQ(object->m_soundChannel, -1);
  EXPECT_FALSE(Data(Start("Ob_Brick.god")).animatedTexture);
}

// The doors are turned by 0.5 so that a hinge worked out along the world's axes instead of the
// door's own would miss.
TEST_F(BrickSetup, DoorsTurnAboutAHingeFourUnitsFromTheirCentre) {
  Placement at;
  at.position[0] = 50.0f;
  at.angles[1] = 0.5f;
  CZR_GameObject* left = Start("Ob_Machine_DOOR_Left.god", at);
  CZR_GameObject* right = Start("Ob_Machine_DOOR_Right.god", at);
  const CVector4 x = left->m_world.Row(0);
  const CVector4 y = left->m_world.Row(1);
  const BrickData& l = Data(left);
  const BrickData& r = Data(right);
  EXPECT_EQ(l.doorSide, -1);
  EXPECT_EQ(r.doorSide, 1);
  EXPECT_TRUE(Near(l.hinge, 50.0f - 4 * x.x, 10.0f - 4 * x.y, 60.0f - 4 * x.z, 1.0f));
  EXPECT_TRUE(Near(r.hinge, 50.0f + 4 * x.x, 10.0f + 4 * x.y, 60.0f + 4 * x.z, 1.0f));
  // The right door's axis is the negated one, so the same signed angle swings the two doors in
  // opposite directions, as mirror images.
  EXPECT_TRUE(Near(l.axis, y.x, y.y, y.z, 0.0f));
  EXPECT_TRUE(Near(r.axis, -y.x, -y.y, -y.z, 0.0f));
  // The arm leads from the hinge back to the centre in the door's own axes. For the left door the
  // hinge lies at centre - 4x and the arm adds 4x, which returns the centre exactly.
  EXPECT_TRUE(Near(l.arm, 4.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(Near(r.arm, -4.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(Near(l.restMatrix.Row(0), x.x, x.y, x.z, 0.0f));
  EXPECT_EQ(left->Block()->flags & OBJF_MACHINERY, OBJF_MACHINERY);
  EXPECT_TRUE(l.undestroyable);
}

// The block's switchedOn has to show in three places at once: the switchOn flag, the frame index
// and the lever's matrix, whose x row is reversed when on.
TEST_F(BrickSetup, ASwitchStartsAsItsOnSwitchSays) {
  Placement at;
  at.switchedOn = 0;
  CZR_GameObject* off = Start("Ob_Machine_SwitchRed.god", at);
  at.switchedOn = 1;
  CZR_GameObject* on = Start("Ob_Machine_SwitchRed.god", at);
  EXPECT_FALSE(Data(off).switchOn);
  EXPECT_EQ(off->m_frameIndex, 0);
  EXPECT_TRUE(Near(off->m_world.Row(0), 1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Data(on).switchOn && Data(on).isSwitch);
  EXPECT_EQ(on->m_frameIndex, 1);
  EXPECT_TRUE(Near(on->m_world.Row(0), -1.0f, 0.0f, 0.0f, 0.0f));  // the lever thrown
}

// Whichever gate of a pair starts second has to find the first. "entry" meets "before" already
// standing and is found in turn by "after", while "lateEntry" finds both at its own start. Only
// entries hold the links; the exits' lists stay empty.
TEST_F(BrickSetup, GatesLinkOncePerPairWhateverTheOrder) {
  CZR_GameObject* before = Start("Ob_Machine_Tel_GateRedExit.god");
  CZR_GameObject* entry = Start("Ob_Machine_Tel_GateRedEnter.god");
  CZR_GameObject* after = Start("Ob_Machine_Tel_GateRedExit.god");
  CZR_GameObject* blue = Start("Ob_Machine_Tel_GateBlueExit.god");
  CZR_GameObject* lateEntry = Start("Ob_Machine_Tel_GateRedEnter.god");
  // Copies just the first gateExitCount slots, the part of the fixed array that is in use.
  const auto exits = [&](CZR_GameObject* gate) {
    const BrickData& data = Data(gate);
    return std::vector<CZR_GameObject*>(data.gateExits, data.gateExits + data.gateExitCount);
  };
  EXPECT_EQ(exits(entry), (std::vector<CZR_GameObject*>{before, after}));
  EXPECT_EQ(exits(lateEntry), (std::vector<CZR_GameObject*>{before, after}));
  EXPECT_TRUE(exits(before).empty() && exits(blue).empty());
  // Red entry 1 pairs with red exit 4. The blue exit's 6 matches neither, so it appears in no list
  // here.
  EXPECT_EQ(Data(entry).gateCode, 1);
  EXPECT_EQ(Data(after).gateCode, 4);
  EXPECT_EQ(Data(blue).gateCode, 6);
  EXPECT_NE(entry->Block()->flags & OBJF_GATE, 0u);
  EXPECT_NE(Data(entry).pulseSpeed, 0.0f);
}

TEST_F(BrickSetup, AnEntryKeepsTwentyExitsAndLinksNoMore) {
  CZR_GameObject* entry = Start("Ob_Machine_Tel_GateRedEnter.god");
  std::vector<CZR_GameObject*> exits;
  // Two more than fit. The first kMaxGateExits stay in the order they started, and the last two
  // must be dropped without writing past the array.
  for (int i = 0; i < kMaxGateExits + 2; ++i) exits.push_back(Start("Ob_Machine_Tel_GateRedExit.god"));
  const BrickData& data = Data(entry);
  ASSERT_EQ(data.gateExitCount, kMaxGateExits);
  EXPECT_EQ(data.gateExits[kMaxGateExits - 1], exits[kMaxGateExits - 1]);
  // The other direction: an entry that starts last finds more exits than it can hold and has to
  // stop at the same limit.
  CZR_GameObject* late = Start("Ob_Machine_Tel_GateRedEnter.god");
  EXPECT_EQ(Data(late).gateExitCount, kMaxGateExits);
}

TEST_F(BrickSetup, MotionGroupMembersEndWithOrderWhateverTheirKind) {
  // The frame keeps the level, and TearDown deletes it from there.
  frame().m_pLevel = new CZR_Level(&frame());
  auto* group = new CZR_MotionGroup;
  CZR_MotionGroup::Init(*group);
  group->m_block.position[0] = 70.0f;
  group->m_block.position[1] = 10.0f;
  group->m_block.position[2] = 50.0f;
  EulerToMatrix(group->m_block.rotation, 0.0f, 1.5707964f, 0.0f);
  // The first group added gets index 0, the value the placement below refers to.
  frame().m_pLevel->MotionGroups().Add(group);
  Placement at;
  at.motionGroup = 0;
  // An undestroyable block, a machine and a plain brick, which set-up treats differently outside a
  // group. Membership has to override all three, even the immune block's static body.
  for (const char* name : {"Ob_block_immune.god", "Ob_Machine_SwitchRed.god", "Ob_Brick.god"}) {
    SCOPED_TRACE(name);
    CZR_GameObject* object = Start(name, at);
    const BrickData& data = Data(object);
    EXPECT_EQ(data.motionGroup, group);
    EXPECT_EQ(data.body->m_pMaterial, WorldMaterial(kMaterialOrder));
    EXPECT_EQ(data.body->m_static, 0);
    EXPECT_EQ(data.body->m_pIntegrator, &CPhysBody::IntegrateNone);
    EXPECT_EQ(data.body->m_flags & (PHYS_GRAVITY | PHYS_CAN_SLEEP), 0u);
    const CMatrix4& g = group->m_block.rotation;
    // The brick at (80, 10, 60) less the group at (70, 10, 50). Its dot products with the
    // rotation's rows express that difference in the group's own axes, so turning the offset by
    // the group's rotation later gives the world position back.
    const CVector4 d{10.0f, 0.0f, 10.0f, 0.0f};
    EXPECT_TRUE(Near(data.groupOffset, d.Dot(g.Row(0)), d.Dot(g.Row(1)), d.Dot(g.Row(2)), 1.0f));
  }
  // Without a group of that index the brick is in none.
  at.motionGroup = 3;
  // The level holds one group, so index 3 finds nothing and must leave a null pointer rather than
  // fail.
  EXPECT_EQ(Data(Start("Ob_Brick.god", at)).motionGroup, nullptr);
}

TEST_F(BrickSetup, EffectsTakeNamesOfTheirOwnInTheEffectsLayer) {
  CZR_ParticleSystemServer effects(&frame());
  frame().m_pParticleSystemServer = &effects;
  Placement at;
  at.effect = "SFX_Spark.pts";
  // The counter is global and other tests may have moved it, so the names are checked relative to
  // its value here.
  const std::uint32_t counter = GlobalBrickEffectCounter;
  const BrickData& first = Data(Start("Ob_Brick.god", at));
  const BrickData& second = Data(Start("Ob_Brick.god", at));
  CZR_GameObject* bore = Start("Ob_Machine_BORE.god");
  // Cleared before the first fatal check, which could leave the function early, because the server
  // is a local and the frame must not keep a pointer to it.
  frame().m_pParticleSystemServer = nullptr;
  ASSERT_NE(first.effect, nullptr);
  EXPECT_EQ(first.effectName, "SFX_Spark.pts" + std::to_string(counter));
  EXPECT_EQ(second.effectName, "SFX_Spark.pts" + std::to_string(counter + 1));
  EXPECT_EQ(first.effect->m_sceneLayerId, Id("Effects"));
  // The placement names no effect for the bore; set-up gives it the smoke itself and takes the
  // next number, so three effects move the counter by 3.
  EXPECT_EQ(Data(bore).effectName, "Bore_smoke.pts" + std::to_string(counter + 2));
  const float* offset = bore->Block()->travelOffset;
  EXPECT_EQ(offset[0], 0.0f);
  EXPECT_EQ(offset[1], 5.0f);
  EXPECT_EQ(offset[2], -5.0f);
  EXPECT_EQ(GlobalBrickEffectCounter, counter + 3);
  effects.Clear();
}

// Having a path is enough, even one with nothing filled in. The block stays undestroyable but gets
// the Order material and an awake, non-static body without an integrator of its own, since the
// path moves it.
TEST_F(BrickSetup, AnOwnPathMovesEvenAnUndestroyableBlockFromOutside) {
  CZR_Path path;
  Placement at;
  at.path = &path;
  const BrickData& data = Data(Start("Ob_block_immune.god", at));
  EXPECT_TRUE(data.undestroyable);
  EXPECT_EQ(data.body->m_pMaterial, WorldMaterial(kMaterialOrder));
  EXPECT_EQ(data.body->m_static, 0);
  EXPECT_EQ(data.body->m_asleep, 0);
  EXPECT_EQ(data.body->m_pIntegrator, &CPhysBody::IntegrateNone);
  EXPECT_EQ(data.body->m_flags & (PHYS_GRAVITY | PHYS_CAN_SLEEP), 0u);
}

// These tests call Create alone, without Start: the plane is already set up by its automat when
// Create returns.
class ShadowPlane : public BrickSetup {};

TEST_F(ShadowPlane, ThePlaneTakesARenderTargetAndAQuadOfItsOwn) {
  CPtrArray<DynamicTexture> targets(1, 10);
  frame().m_pDynamicTextures = &targets;
  CZR_GameObject* plane = session_->Create("Ob_ShadowBrickPlane.god");
  ASSERT_NE(plane, nullptr);
  // The array is a local of this test, so the frame lets go of it before any check can end the
  // function.
  frame().m_pDynamicTextures = nullptr;
  auto* data = dynamic_cast<ShadowPlaneData*>(plane->m_pAutomatData);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(targets.m_nCount, 1);
  EXPECT_EQ(data->target, targets.m_ppItems[0]);
  EXPECT_EQ(data->target->width, 128);
  EXPECT_EQ(data->target->height, 128);
  EXPECT_EQ(data->plane, plane);
  EXPECT_EQ(data->startWord, 3000.0f);
  ASSERT_NE(data->blob, nullptr);
  EXPECT_FALSE(data->blob->m_visible || data->blob->m_active);
  EXPECT_EQ(data->blob->Block()->position[0], -300.0f);
  EXPECT_EQ(plane->m_renderCallback, &CZR_GameObject::RenderShadowPass);
  EXPECT_EQ(plane->Block()->position[0], 80.0f);
  EXPECT_EQ(plane->Block()->position[2], 80.0f);
  // The quad is built upright in the xy plane; a quarter turn about x lays it flat on the ground
  // at y = 0.
  EXPECT_EQ(plane->Block()->angles[0], 1.57f);
  EXPECT_TRUE(Near(plane->m_world.Row(3), 80.0f, 0.0f, 80.0f, 1.0f));

  const MeshRecord& quad = *data->quad;
  EXPECT_EQ(quad.faceCount, 2u);
  EXPECT_EQ(quad.vertexCount, 4u);
  // Five floats of 4 bytes: three for the position and two for the texture coordinates, which is
  // what vertex format 258 (D3DFVF_XYZ | D3DFVF_TEX1) describes.
  EXPECT_EQ(quad.stride, 20u);
  EXPECT_EQ(quad.vertexFormat, 258u);
  // The distance from the centre to a corner: 50 * 50 + 50 * 50 = 5000.
  EXPECT_FLOAT_EQ(quad.radius, std::sqrt(5000.0f));
  BYTE* bytes = nullptr;
  ASSERT_EQ(quad.vertexBuffer->Lock(0, 0, &bytes, 0), D3D_OK);
  const float* v = reinterpret_cast<const float*>(bytes);
  // Four vertices of x, y, z, u, v. The upper edge starts at v = 0.0078125, which is 1/128, one
  // texel down in the target of 128 by 128.
  const float expected[20] = {-50, 50, 0, 0, 0.0078125f, -50, -50, 0, 0, 1, 50, -50, 0, 1, 1, 50, 50, 0, 1, 0.0078125f};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(v[i], expected[i]) << i;
  quad.vertexBuffer->Unlock();
  ASSERT_EQ(quad.indexBuffer->Lock(0, 0, &bytes, 0), D3D_OK);
  const auto* indices = reinterpret_cast<const std::uint16_t*>(bytes);
  // Two triangles that share the diagonal from vertex 0 to vertex 2.
  EXPECT_EQ(std::vector<std::uint16_t>(indices, indices + 6), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
  quad.indexBuffer->Unlock();
  delete targets.m_ppItems[0];
}

// Deactivating the plane and creating it again yields the same object, so its set-up runs a second
// time on data already filled. It must not take a second target or create another spare shadow,
// which would show in the layer's object count.
TEST_F(ShadowPlane, AReusedPlaneKeepsItsTargetAndItsSpareShadow) {
  CPtrArray<DynamicTexture> targets(1, 10);
  frame().m_pDynamicTextures = &targets;
  CZR_GameObject* plane = session_->Create("Ob_ShadowBrickPlane.god");
  ASSERT_NE(plane, nullptr);
  const auto* data = dynamic_cast<ShadowPlaneData*>(plane->m_pAutomatData);
  ASSERT_NE(data, nullptr);
  // Kept apart because the array's slot is overwritten further down, and this pointer is then
  // needed to delete the first target.
  DynamicTexture* target = data->target;
  CZR_GameObject* blob = data->blob;
  const std::uint16_t objects = session_->Layer(0).Opaque().m_nCount;
  plane->DeactivateTree();
  EXPECT_EQ(session_->Create("Ob_ShadowBrickPlane.god"), plane);
  EXPECT_EQ(targets.m_nCount, 1);
  EXPECT_EQ(data->target, target);
  EXPECT_EQ(data->blob, blob);
  EXPECT_EQ(session_->Layer(0).Opaque().m_nCount, objects);

  // A target the frame has removed meanwhile is not taken again.
  targets.m_nCount = 0;
  // The count was set to 0 without deleting anything, so the old target still exists but is no
  // longer listed. The plane has to look in the frame's list, not just check its own pointer for
  // null.
  plane->DeactivateTree();
  session_->Create("Ob_ShadowBrickPlane.god");
  ASSERT_EQ(targets.m_nCount, 1);
  EXPECT_EQ(data->target, targets.m_ppItems[0]);
  frame().m_pDynamicTextures = nullptr;
  // Both targets are freed by hand: the first has dropped out of the list, the second is the one
  // now in slot 0.
  delete target;
  delete targets.m_ppItems[0];
}

TEST_F(ShadowPlane, WithoutDynamicTexturesThePlaneHasNoTargetAndShadowsSwitchOff) {
  CZR_GameObject* plane = session_->Create("Ob_ShadowBrickPlane.god");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(dynamic_cast<ShadowPlaneData*>(plane->m_pAutomatData)->target, nullptr);
  // Set first, so that the 0 below can only come from the render call, which switches shadows off
  // when the plane has no target to draw into.
  frame().V_Check_Shadow = 1;
  plane->CallRender();
  EXPECT_EQ(frame().V_Check_Shadow, 0);
}

}  // namespace
