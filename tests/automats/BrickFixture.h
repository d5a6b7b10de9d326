// Bricks as the level leaves them, for the tests of their behaviour: objects of templates in
// an archive written by the format writers, each with a record filled in by hand (as the
// bricks' set-up would), a box body in the game's physics world whose matrix is the
// object's world matrix, and a shadow; the frame has the sound stack on the loopback device
// and the sound table of the bricks' game-wide events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/BrickSounds.h"
#include "automats/GameWorld.h"
#include "formats/SoundTableWriter.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysBox.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace brick_test {

inline constexpr ResourceID kRecordingAutomat = MakeResourceID(0, 0);
inline constexpr ResourceID kLayer = MakeResourceID(1, 0);
inline constexpr ResourceID kMaterial = MakeResourceID(2, 0);

// Every brick event the tests hear, each with a sound file of its own.
inline const std::vector<std::uint16_t>& Events() {
  static const std::vector<std::uint16_t> events = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 31, 32, 33, 34, 35, 36};
  return events;
}
inline std::string EventName(std::uint16_t event) { return "S_Ev_Brick" + std::to_string(event); }
inline std::string SoundName(std::uint16_t event) { return "Snd_Brick" + std::to_string(event) + ".ogg"; }

inline const char* const kTemplates[] = {
    "Ob_Brick.god",           "Ob_UNIQUE_Vase.god",       "Ob_flower.god",
    "Ob_Machine_bomb.god",    "Ob_Machine_DOOR_Left.god", "Ob_Machine_Tel_GateRedEnter.god",
    "Ob_ShadowBrick.god",     "Ob_ExploshionFlare.god",   "Ob_DustFlare.god",
    "Ob_DustFlare2.god",      "Ob_Machine_SwitchRed.god", "Ob_Mashine_Crusher.god",
};

inline formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Recording", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Brick.mat", formats::MaterialRecordBytes({}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  formats::TemplateFields plain;
  plain.layerId = kLayer;
  plain.materialId = kMaterial;
  plain.scale[0] = plain.scale[1] = plain.scale[2] = 1.0f;
  for (const char* name : kTemplates) writer.Entry(name, formats::TemplateBytes(plain));
  formats::TemplateFields started = plain;
  started.automatId = kRecordingAutomat;
  writer.Entry("Ob_ExploshionOfBrick.god", formats::TemplateBytes(started));
  writer.Entry("Ob_Bulet.god", formats::TemplateBytes(started));
  // A machine whose look has two attached children, as a gate's glow and ring.
  formats::TemplateFields twoChildren = plain;
  const std::int32_t child = formats::EntryId(writer, "Ob_ShadowBrick.god");
  twoChildren.children = {{.id = child}, {.id = child}};
  writer.Entry("Ob_TwoChildren.god", formats::TemplateBytes(twoChildren));
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  const std::vector<std::uint8_t> tone = ToneOgg(100);
  for (std::uint16_t event : Events()) writer.Entry(SoundName(event), tone);
  writer.Group("Levels", 12);
  writer.Entry("Lvl_Egypt_01.lvl", {});
  writer.Group("Data", 1, "Data");
  std::vector<formats::SoundTableRow> rows;
  for (std::uint16_t event : Events()) {
    rows.push_back({"Lvl_Egypt_01.lvl", EventName(event), SoundName(event), "0", "0", "-", "0", "0", "5", "2"});
  }
  writer.Entry("SoundStates.dat", formats::SoundTableTextBytes(rows));
  writer.Filler(kGameSoundGroup - writer.groups().size());
  writer.Group("GameEvents", 0);
  for (std::uint16_t e = 0; e <= 36; ++e) writer.Entry(EventName(e), {});
  // Two bad prizes only, fewer than the four the trigger action draws among.
  writer.Group("Ob_Prizes", kObjectTemplateTypeKey);
  writer.Entry("Ob_Prieze_RACKET_death.god", formats::TemplateBytes(started));
  writer.Entry("RACKET_DECREASE.god", formats::TemplateBytes(started));
  return writer;
}

// Remembers the objects it starts, with the position each had then.
class RecordingAutomat : public CFiniteAutomat {
 public:
  explicit RecordingAutomat(CZR_GameMainFrame* frame) : CFiniteAutomat(frame) {}
  void StartObject(CZR_GameObject* object) override {
    started.push_back(object);
    const float* p = object->Block()->position;
    positions.push_back({p[0], p[1], p[2], 1.0f});
  }
  std::vector<CZR_GameObject*> started;
  std::vector<CVector4> positions;
};

class BrickTest : public ::testing::Test {
 protected:
  BrickTest() {
    recorder_ = new RecordingAutomat(&frame());
    session_.Register("Automat_Recording", recorder_);
    log_ = std::make_unique<CZR_Log>((session_.scratch.path() / "Exception.log").string());
    log_->Open();
    frame().CreateSoundScreen();
    sounds_ = std::make_unique<CZR_SoundManager>(&frame(), frame().m_pSoundScreen, frame().m_pResourceServer);
    frame().m_pSoundManager = sounds_.get();
    media_ = std::make_unique<CZR_MediaManager>(&frame());
    frame().m_pMediaManager = media_.get();
    EXPECT_EQ(media_->LoadStates(Id("SoundStates.dat")), S_OK);
    world_.reset(CreateGameWorld(frame().m_Materials, frame().m_PlayFieldParams));
    frame().m_pWorld = world_.get();
    frame().BarierList = &barrier_;
    frame().ListLastObShadow = &shadows_;
    ResolveWellKnownIds(session_.names);
    GlobalSoundKey = Id("Lvl_Egypt_01.lvl");
    GlobalGameScore = 0;
    DustPuffCount = 0;
    crt::srand(1);
  }
  ~BrickTest() override {
    world_.reset();
    frame().m_pWorld = nullptr;
    frame().BarierList = nullptr;
    frame().ListLastObShadow = nullptr;
    media_.reset();
    sounds_.reset();
    frame().m_pResourceServer->SoundServer()->ReleaseAll();
    delete frame().m_pSoundScreen;
    log_.reset();
    WellKnownIds = {};
    GlobalSoundKey = kNoResource;
    GlobalGameScore = 0;
    DustPuffCount = 0;
  }

  CZR_GameMainFrame& frame() { return session_.frame; }
  ResourceID Id(const char* name) const { return session_.names.IdByName(name); }

  // A brick of the template at the point, of one hit point, in play as its set-up leaves an
  // ordinary brick; tests change the record and the flags for other kinds.
  CZR_GameObject* Brick(const char* templateName, CVector4 at = {80.0f, 5.0f, 80.0f, 1.0f},
                        GameMaterial material = kMaterialStone) {
    CZR_GameObject* brick = session_.Create(templateName);
    auto* data = new BrickData();  // cleared, as the automat's InitObject leaves it
    delete brick->m_pAutomatData;
    brick->m_pAutomatData = data;
    brick->m_pAutomat = &automat_;
    CMatrix4::SetIdentity(brick->m_world);
    PhysBodyDesc desc;
    desc.position = at;
    desc.pMatrix = &brick->m_world;
    desc.pOwner = brick;
    desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
    desc.material = frame().m_Materials[material];
    data->body = world_->CreateBox(4.0f, 2.0f, 2.0f, &desc);
    data->hitPoints = 1;
    data->shadow = session_.Create("Ob_ShadowBrick.god");
    data->shadow->m_active = false;
    data->shadow->m_visible = false;
    brick->Block()->flags |= OBJF_BODY_MATRIX | OBJF_BRICK;
    brick->Block()->textureId = kNoResource;
    for (float& scale : brick->m_scale) scale = 1.0f;
    return brick;
  }

  static BrickData& Data(CZR_GameObject* brick) { return *BrickDataOf(brick); }

  // Sounds of the event waiting or playing on a channel.
  int Heard(BrickSound sound) const {
    const ResourceID id = Id(SoundName(static_cast<std::uint16_t>(sound)).c_str());
    int count = 0;
    for (int i = 0; i < kSoundChannels; ++i) {
      const SoundChannel& channel = sounds_->Channel(i);
      count += !channel.stopped && channel.soundId == id;
    }
    return count;
  }
  int HeardAny() const {
    int count = 0;
    for (int i = 0; i < kSoundChannels; ++i) count += !sounds_->Channel(i).stopped;
    return count;
  }
  void Silence() { sounds_->StopAll(); }

  std::string LogText() const {
    std::ifstream file(log_->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fixtures::LoopbackAudio audio_;
  AudioGlobals globals_;
  GameObjectSession session_{Archive(), nullptr};
  std::unique_ptr<CZR_Log> log_;
  std::unique_ptr<CZR_SoundManager> sounds_;
  std::unique_ptr<CZR_MediaManager> media_;
  std::unique_ptr<CPhysWorld> world_;
  CFiniteAutomat automat_{&session_.frame};
  RecordingAutomat* recorder_ = nullptr;
  CPtrArray<CZR_GameObject> barrier_{1, 1};
  CPtrArray<CZR_GameObject> shadows_{1, 1};
};

}  // namespace brick_test
