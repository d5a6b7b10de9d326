// The debris behaviours over real parts: an archive written by the format writers with the
// game's debris templates (and sources of several box sizes to break), the game's automat
// classes for them, the game's physics world and a level object, on the test device.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/DebrisFacing.h"
#include "automats/Buble_Automat.h"
#include "automats/DustAutomat.h"
#include "automats/Exploshion_Automat.h"
#include "automats/Exploshion_FlareAutomat.h"
#include "automats/GameWorld.h"
#include "automats/SplintBrick_Aut.h"
#include "automats/Splint_Automat.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBox.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace debris_test {

// Builds an in-memory archive, opens a session on it and gives tests helpers to place debris
// objects and advance them in time. Archive() writes the records that SetUp loads, and the automat
// names in both must match. Place creates an object at a point, Started also runs its automat's
// start, and Brick adds a body in the physics world. The session's frame is the shared state: the
// automats, world and level all reach each other through it, so the session is made first. Run
// updates the layers only; a test that needs contacts steps world_ itself.
inline constexpr float kFlareSpeed = 30.0f;  // frames per second

struct SourceBox {
  const char* name;
  float box[3];
};
// Volumes differ on purpose of the cases: 20 x 10 x 10 gives 2000, from which the broken brick
// test expects two or three splinters, while Ob_Thin.god has only 50.
inline constexpr SourceBox kSources[] = {
    {"Ob_Box10.god", {10, 10, 10}}, {"Ob_Box20.god", {20, 10, 10}}, {"Ob_Box4.god", {4, 4, 4}},
    {"Ob_Thin.god", {0.5f, 10, 10}},
};

// Gives its objects a cleared brick record, as the bricks' own behaviour does.
class BrickRecordAutomat : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;
  void InitObject(CZR_GameObject* object) override {
    BrickData* data = PrepareData<BrickData>(object);
    *data = BrickData();
    // Brick() dereferences BrickDataOf straight after creation, without StartObject, so the record
    // must already be bound here.
    Bind(object, data);
  }
};

// Groups run from the referenced to the referring, because EntryId looks up names already written:
// a template needs its automat, layer, texture and material entries first.
inline formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Splint_Automat", "SplintBrick_Aut", "Exploshion_Automat", "Exploshion_FlareAutomat",
                           "DustAutomat", "Buble_Automat", "Automat_Brick"}) {
    writer.Entry(name, {});
  }
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Bricks", {});
  // Being second, this layer is the one tests reach as Layer(1).
  writer.Entry("Layer_Debris", {});
  writer.Group("Images", 1);
  // The 64 pixel width divides evenly into 16 columns of 4 pixels or 4 columns of 16.
  writer.Entry("white.tga", formats::TgaBytes(64, 4, 32, std::vector<std::uint32_t>(64 * 4, 0xFFFFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  const std::int32_t white = formats::EntryId(writer, "white.tga");
  writer.Entry("T_Source.tex", formats::TextureRecordBytes({.bitmapId = white}));
  writer.Entry("T_Own.tex", formats::TextureRecordBytes({.bitmapId = white}));
  // Frames run from 0 to 15, so the flare can reach frame 15, where it ends.
  writer.Entry("T_Flare16.tex", formats::TextureRecordBytes({.bitmapId = white, .columns = 16, .frameCount = 16}));
  // With frames 0 to 3 only, a flare has to end by its animation running out instead.
  writer.Entry("T_Flare4.tex", formats::TextureRecordBytes({.bitmapId = white, .columns = 4, .frameCount = 4}));
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Debris.mat", formats::MaterialRecordBytes({}));

  const auto made = [&](const char* automat, const char* layer) {
    formats::TemplateFields t;
    // A null automat leaves the default id, giving an object without behaviour, as
    // Ob_SplintStill.god needs.
    if (automat) t.automatId = formats::EntryId(writer, automat);
    t.layerId = formats::EntryId(writer, layer);
    t.materialId = formats::EntryId(writer, "M_Debris.mat");
    t.scale[0] = t.scale[1] = t.scale[2] = 1.0f;
    return t;
  };
  const auto flare = [&](const char* texture) {
    formats::TemplateFields t = made("Exploshion_FlareAutomat", "Layer_Debris");
    // At 30 frames per second frame 15 comes after 15 / 30 s = 500 ms, and four frames last about
    // 133 ms; the explosion tests count on both.
    t.states = {{.textureId = formats::EntryId(writer, texture), .frameCount = 1, .animationSpeed = kFlareSpeed}};
    return t;
  };
  writer.Group("Templates", kObjectTemplateTypeKey);
  for (const SourceBox& source : kSources) {
    formats::TemplateFields t = made("Automat_Brick", "Layer_Bricks");
    for (int axis = 0; axis < 3; ++axis) t.boxSize[axis] = source.box[axis];
    t.states = {{.textureId = formats::EntryId(writer, "T_Source.tex"), .frameCount = 1}};
    writer.Entry(source.name, formats::TemplateBytes(t));
  }
  writer.Entry("Ob_SplintBr_1.god", formats::TemplateBytes(made("SplintBrick_Aut", "Layer_Debris")));
  writer.Entry("Ob_SplintHome.god", formats::TemplateBytes(made("Splint_Automat", "Layer_Debris")));
  writer.Entry("Ob_SplintStill.god", formats::TemplateBytes(made(nullptr, "Layer_Debris")));
  formats::TemplateFields blast = made("Exploshion_Automat", "Layer_Debris");
  // Growth starts from this scale: at 0.03 per ms, reaching 12 takes (12 - 0.3) / 0.03 = 390 ms.
  blast.scale[0] = blast.scale[1] = blast.scale[2] = 0.3f;
  writer.Entry("Ob_ExploshionOfBrick.god", formats::TemplateBytes(blast));
  writer.Entry("Ob_ExploshionFlare.god", formats::TemplateBytes(flare("T_Flare16.tex")));
  writer.Entry("Ob_ShortFlare.god", formats::TemplateBytes(flare("T_Flare4.tex")));
  // Without a state there is no animation to wait for, which tests that such a flare retires in
  // its first update.
  writer.Entry("Ob_BareFlare.god", formats::TemplateBytes(made("Exploshion_FlareAutomat", "Layer_Debris")));
  writer.Entry("Ob_DustFlare.god", formats::TemplateBytes(made("DustAutomat", "Layer_Debris")));
  writer.Entry("Ob_BubleWater.god", formats::TemplateBytes(made("Buble_Automat", "Layer_Debris")));
  return writer;
}

class DebrisTest : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    // The base SetUp has to come first, as the session is built on device_.
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    session_->Register("Splint_Automat", new Splint_Automat(&frame()));
    session_->Register("SplintBrick_Aut", new SplintBrick_Aut(&frame()));
    session_->Register("Exploshion_Automat", new Exploshion_Automat(&frame()));
    session_->Register("Exploshion_FlareAutomat", new Exploshion_FlareAutomat(&frame()));
    session_->Register("DustAutomat", new DustAutomat(&frame()));
    session_->Register("Buble_Automat", new Buble_Automat(&frame()));
    session_->Register("Automat_Brick", new BrickRecordAutomat(&frame()));
    world_.reset(CreateGameWorld(frame().m_Materials, frame().m_PlayFieldParams));
    frame().m_pWorld = world_.get();
    level_ = std::make_unique<CZR_Level>(&frame());
    LevelHeader& header = level_->Header();
    // The line from eye to target is (0, -150, -160), a slanted view with no sideways part, so a
    // flare facing the camera is neither upright nor flat.
    header.eye[0] = 80.0f, header.eye[1] = 150.0f, header.eye[2] = 250.0f;
    header.target[0] = 80.0f, header.target[1] = 0.0f, header.target[2] = 90.0f;
    frame().m_pLevel = level_.get();
    // Run passes its own ms to the layers and leaves this field at 10.
    frame().m_fFrameTime = 10.0f;
    ResolveWellKnownIds(session_->names);
    LivesLeft = 3;
    DustPuffCount = 0;
    // A fixed seed, set last, gives each test the same sequence of random rolls and counts.
    crt::srand(1);
  }

  void TearDown() override {
    // The frame belongs to the session, so its borrowed pointers are cleared while it still
    // exists.
    frame().m_pLevel = nullptr;
    frame().m_pWorld = nullptr;
    // The session goes before the world because its objects' records can still hold bodies of that
    // world.
    session_.reset();
    world_.reset();
    // The id table and the puff count are globals and would otherwise carry over into the next
    // test.
    WellKnownIds = WellKnownIdTable{};
    DustPuffCount = 0;
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  ResourceID Id(const char* name) const { return session_->names.IdByName(name); }
  CZR_Level& level() { return *level_; }

  // An object of the template whose world translation is the point.
  CZR_GameObject* Place(const char* templateName, CVector4 at = {80.0f, 5.0f, 80.0f, 1.0f}) {
    CZR_GameObject* object = session_->Create(templateName);
    float* position = object->Block()->position;
    position[0] = at.x, position[1] = at.y, position[2] = at.z;
    // The position alone does not move m_world; StartObject and the body set up in Brick() both
    // rely on the matrix being current.
    object->UpdateWorldMatrix(object->m_world, false);
    return object;
  }

  CZR_GameObject* Started(const char* templateName, CVector4 at = {80.0f, 5.0f, 80.0f, 1.0f}) {
    CZR_GameObject* object = Place(templateName, at);
    // The template must name an automat, since m_pAutomat is dereferenced unchecked.
    object->m_pAutomat->StartObject(object);
    return object;
  }

  // A brick with a static box body at the point, in play.
  CZR_GameObject* Brick(const char* templateName, CVector4 at, bool water = false) {
    CZR_GameObject* brick = Place(templateName, at);
    // Only the kSources templates fit here, because their automat is the one that binds a
    // BrickData.
    BrickData& data = *BrickDataOf(brick);
    PhysBodyDesc desc;
    desc.position = at;
    desc.pMatrix = &brick->m_world;
    // Contacts carry bodies, and the owner is the way back from a body to its brick.
    desc.pOwner = brick;
    desc.isStatic = 1;
    desc.material = frame().m_Materials[kMaterialStone];
    // The same 10, 10, 10 is passed for every template, so the body does not follow the template's
    // boxSize.
    data.body = world_->CreateBox(10.0f, 10.0f, 10.0f, &desc);
    data.hitPoints = 1;
    data.water = water;
    // With OBJF_BRICK set, an explosion contact breaks the brick at once; the contact test clears
    // it to see 10 pending hits instead.
    brick->Block()->flags |= OBJF_BRICK | OBJF_BODY_MATRIX;
    return brick;
  }

  // Active objects of the template in every layer.
  int Alive(const char* templateName) { return session_->ActiveCount(templateName); }

  // Frames of the given length through the layers, as the frame pass updates them.
  void Run(float ms, int frames) {
    for (int f = 0; f < frames; ++f) {
      // Every layer gets the same step before the next frame begins, so Run(10, 50) advances them
      // all by 500 ms.
      for (CZR_SceneLayer* layer : frame().m_SceneLayers) layer->Update(ms);
    }
  }

  // Members are destroyed in reverse order, which would take the world before the session;
  // TearDown resets both explicitly to get the opposite.
  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  std::unique_ptr<CZR_Level> level_;
};

}  // namespace debris_test
