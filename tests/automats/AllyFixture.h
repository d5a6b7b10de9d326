// The allies (friendly UFOs, bolts, big lightning, meteors) over real parts: an archive
// written by the format writers with their templates, bolt textures of 16 and of 4 frames
// (and a bolt without any),
// bricks to strike and the blasts a meteor makes; the game's automat classes for them, the
// game's physics world, a level camera and a paddle in normal play, on the test device.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Face_Ufo.h"
#include "automats/Automat_LightingBig.h"
#include "automats/Automat_Meteor.h"
#include "automats/Automat_ufo.h"
#include "automats/BrickData.h"
#include "automats/DebrisFixture.h"
#include "automats/Exploshion_Automat.h"
#include "automats/Exploshion_FlareAutomat.h"
#include "automats/GameWorld.h"
#include "automats/Linthing_FlareAutomat.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBox.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace ally_test {

// At this rate one pass over the 16-frame texture lasts 16 / 30 s, about 533 ms, and one over the
// 4-frame texture about 133 ms.
inline constexpr float kBoltSpeed = 30.0f;  // frames per second

// Writes the groups in dependency order. EntryId looks a name up in what the writer already holds,
// so automat names, layers, images, textures and the material must be entered before the templates
// that refer to them.
inline formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  // The entries carry no payload; the name alone matters. Templates point at it by ID, and SetUp
  // registers an automat object under the same eight names.
  for (const char* name : {"Automat_ufo", "Automat_Face_Ufo", "Linthing_FlareAutomat", "Automat_LightingBig",
                           "Automat_Meteor", "Exploshion_Automat", "Exploshion_FlareAutomat", "Automat_Brick"}) {
    writer.Entry(name, {});
  }
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Bricks", {});
  writer.Entry("Layer_Allies", {});
  writer.Group("Images", 1);
  // The 64 pixels of width divide evenly by both column counts used below: 16 columns give frames
  // 4 pixels wide, 4 columns give frames 16 pixels wide.
  writer.Entry("white.tga", formats::TgaBytes(64, 4, 32, std::vector<std::uint32_t>(64 * 4, 0xFFFFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  const std::int32_t white = formats::EntryId(writer, "white.tga");
  writer.Entry("T_Bolt16.tex", formats::TextureRecordBytes({.bitmapId = white, .columns = 16, .frameCount = 16}));
  writer.Entry("T_Bolt4.tex", formats::TextureRecordBytes({.bitmapId = white, .columns = 4, .frameCount = 4}));
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Ally.mat", formats::MaterialRecordBytes({}));

  // Captures the writer by reference, so IDs are looked up at the time of the call. A null automat
  // name leaves automatId at its default, which is how the paddle gets a template without
  // behaviour.
  const auto made = [&](const char* automat, const char* layer) {
    formats::TemplateFields t;
    if (automat) t.automatId = formats::EntryId(writer, automat);
    t.layerId = formats::EntryId(writer, layer);
    t.materialId = formats::EntryId(writer, "M_Ally.mat");
    t.scale[0] = t.scale[1] = t.scale[2] = 1.0f;
    return t;
  };
  // The state's own frameCount is 1 for both textures. The 16 or 4 frames come from the texture
  // record, so a bolt that needs its length has to ask the texture and not the state.
  const auto bolt = [&](const char* automat, const char* texture) {
    formats::TemplateFields t = made(automat, "Layer_Allies");
    t.states = {{.textureId = formats::EntryId(writer, texture), .frameCount = 1, .animationSpeed = kBoltSpeed}};
    return formats::TemplateBytes(t);
  };
  writer.Group("Templates", kObjectTemplateTypeKey);
  writer.Entry("Ob_Brick.god", formats::TemplateBytes(made("Automat_Brick", "Layer_Bricks")));
  writer.Entry("Ob_Paddle.god", formats::TemplateBytes(made(nullptr, "Layer_Bricks")));
  writer.Entry("Ob_lightningBoard.god", bolt("Linthing_FlareAutomat", "T_Bolt16.tex"));
  writer.Entry("Ob_BoltShort.god", bolt("Linthing_FlareAutomat", "T_Bolt4.tex"));
  writer.Entry("Ob_lightningElemBig.god", bolt("Automat_LightingBig", "T_Bolt16.tex"));
  writer.Entry("Ob_LightningShort.god", bolt("Automat_LightingBig", "T_Bolt4.tex"));
  // Goes through made and not bolt, so the template has no state and therefore no texture: the
  // case of a lightning whose frames cannot be counted.
  writer.Entry("Ob_LightningBare.god", formats::TemplateBytes(made("Automat_LightingBig", "Layer_Allies")));
  writer.Entry("Ob_Meteor.god", formats::TemplateBytes(made("Automat_Meteor", "Layer_Allies")));
  for (const char* ufo : {"Ob_Ufo_Red.god", "Ob_Ufo_Green.god", "Ob_Ufo_Blue.god"}) {
    writer.Entry(ufo, formats::TemplateBytes(made("Automat_ufo", "Layer_Allies")));
  }
  writer.Entry("Ob_UfoFace.god", formats::TemplateBytes(made("Automat_Face_Ufo", "Layer_Allies")));
  writer.Entry("Ob_ExploshionOfBrick.god", formats::TemplateBytes(made("Exploshion_Automat", "Layer_Allies")));
  writer.Entry("Ob_ExploshionFlare.god", bolt("Exploshion_FlareAutomat", "T_Bolt16.tex"));
  return writer;
}

// Holds the session, the physics world and the level, and wires them into the frame as raw
// pointers. SetUp builds in the order session, automats, world, level, IDs, paddle, because each
// step uses what the earlier ones made.
class AllyTest : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    session_->Register("Automat_ufo", new Automat_ufo(&frame()));
    session_->Register("Automat_Face_Ufo", new Automat_Face_Ufo(&frame()));
    session_->Register("Linthing_FlareAutomat", new Linthing_FlareAutomat(&frame()));
    session_->Register("Automat_LightingBig", new Automat_LightingBig(&frame()));
    session_->Register("Automat_Meteor", new Automat_Meteor(&frame()));
    session_->Register("Exploshion_Automat", new Exploshion_Automat(&frame()));
    session_->Register("Exploshion_FlareAutomat", new Exploshion_FlareAutomat(&frame()));
    // Bricks get the debris tests' record automat in place of the game's brick class, so a brick
    // here carries a BrickData record that the allies can strike and the test can read back.
    session_->Register("Automat_Brick", new debris_test::BrickRecordAutomat(&frame()));
    world_.reset(CreateGameWorld(frame().m_Materials, frame().m_PlayFieldParams));
    frame().m_pWorld = world_.get();
    level_ = std::make_unique<CZR_Level>(&frame());
    LevelHeader& header = level_->Header();
    // Eye and target share x = 80, so the view has no sideways lean. It drops 150 units over 160
    // units of depth, about 43 degrees downwards.
    header.eye[0] = 80.0f, header.eye[1] = 150.0f, header.eye[2] = 250.0f;
    header.target[0] = 80.0f, header.target[1] = 0.0f, header.target[2] = 90.0f;
    frame().m_pLevel = level_.get();
    // Fills a global table with the IDs of this archive. TearDown blanks it again, since the same
    // numbers would name other entries in another test's archive.
    ResolveWellKnownIds(session_->names);
    BoardObject = session_->Create("Ob_Paddle.god");
    BoardObject->m_state = 0;
    LivesLeft = 3;
    // The same seed in each test gives the same sequence of crt random numbers, so results repeat
    // whatever test ran before.
    crt::srand(1);
  }

  // The frame lives inside session_, so its pointers have to be cleared before session_.reset();
  // afterwards frame() would go through a null pointer.
  void TearDown() override {
    BoardObject = nullptr;
    frame().m_pLevel = nullptr;
    frame().m_pWorld = nullptr;
    session_.reset();
    world_.reset();
    WellKnownIds = WellKnownIdTable{};
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  ResourceID Id(const char* name) const { return session_->names.IdByName(name); }

  // Writes the position before StartObject, so the automat already finds the object in its place
  // when it starts. The w of the point is ignored. The template must name an automat, because
  // m_pAutomat is used without a check.
  CZR_GameObject* Started(const char* templateName, CVector4 at = {80.0f, 5.0f, 80.0f, 1.0f}) {
    CZR_GameObject* object = session_->Create(templateName);
    float* position = object->Block()->position;
    position[0] = at.x, position[1] = at.y, position[2] = at.z;
    object->m_pAutomat->StartObject(object);
    return object;
  }

  // A brick with a static 10-unit box body at the point, of the material.
  BrickData& Brick(CVector4 at, GameMaterial material = kMaterialStone, std::uint32_t flags = 0) {
    CZR_GameObject* brick = session_->Create("Ob_Brick.god");
    float* position = brick->Block()->position;
    position[0] = at.x, position[1] = at.y, position[2] = at.z;
    // The world matrix is computed from the new position before the body is made, so object and
    // body agree from the start. The flags are then added to those the template gave, not put in
    // their place.
    brick->UpdateWorldMatrix(brick->m_world, false);
    brick->Block()->flags |= flags;
    return debris_test::GiveBrickBox(*world_, frame(), brick, at, material);
  }

  int Alive(const char* templateName) { return session_->Alive(templateName); }

  static void Frames(CZR_GameObject* object, int count, float ms) {
    // The count is an upper limit: the loop ends as soon as an update makes the object inactive,
    // so an ally that finishes its life early gets no update after its end.
    for (int i = 0; i < count && object->m_active; ++i) object->CallUpdate(ms);
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_Level> level_;
};

}  // namespace ally_test
