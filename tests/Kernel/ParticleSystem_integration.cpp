/*
 * Loads particle effects from small archives built in memory and follows them from file values to
 * emitters, ticks and pixels. The helpers at the top describe an effect as fields, turn it into
 * bytes and open a session whose first group holds it. The plain tests then read the emitters
 * back, while the ParticleDrawing tests use a real device for textures, rendering and the scene
 * layer. An update of 100 is one emitter step of dt 1 at the usual time scale of 0.01, which most
 * expected ages and counts rest on.
 */
#include "Kernel/ZR_ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ParticleFormat.h"
#include "Kernel/ZR_SceneLayer.h"
#include "formats/ByteWriter.h"
#include "formats/ParticleWriter.h"
#include "formats/TextureWriter.h"
#include "platform/crt/crt.h"

namespace {

using formats::ParticleEffectFields;
using formats::ParticleEmitterFields;
using formats::ParticleEntryCurve;
using formats::ParticleEntryFields;

constexpr std::uint32_t kEffectTypeKey = 1;

// An archive whose first group holds the named effects, in order.
formats::ArchiveWriter Effects(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& effects) {
  // This is the first group, so the effects get ids (0, 0), (0, 1) and so on in the order given,
  // and groups added by a caller start at 1.
  formats::ArchiveWriter writer;
  writer.Group("Effects", kEffectTypeKey, "Sfx");
  for (const auto& [name, bytes] : effects) writer.Entry(name, bytes);
  return writer;
}

ParticleEntryFields Entry(std::uint8_t code, float base, float range = 0) { return {code, base, range, {}}; }
// at1 is the value where the curve stands at 1 and at0 the value where it stands at 0, so 8 and 2
// on the Fade curve run from 8 down to 2. Base and range are written as 0.
ParticleEntryFields Curved(std::uint8_t code, const std::string& curve, float at1 = 1, float at0 = 0) {
  return {code, 0, 0, ParticleEntryCurve{curve, at1, at0}};
}

ParticleEmitterFields Emitter(std::vector<ParticleEntryFields> entries) {
  ParticleEmitterFields emitter;
  emitter.entries = std::move(entries);
  return emitter;
}

std::vector<std::uint8_t> Bytes(const ParticleEffectFields& effect) { return formats::ParticleEffectBytes(effect); }

// A session over effects, and the system of its first entry.
struct LoadedEffect {
  // The session member is declared before the system and therefore built first, as the system
  // loads from the session's frame in its constructor.
  explicit LoadedEffect(const ParticleEffectFields& effect)
      : session(Effects({{"SFX_Test.pts", Bytes(effect)}})), system(&session.frame, MakeResourceID(0, 0)) {}
  ArchiveSession session;
  CZR_ParticleSystem system;
};

// One curve that falls from 1 at time 0 to 0 at time 1, and no emitters; tests copy it and add
// their own.
const ParticleEffectFields kFadeCurve = {{{"Fade", 0, {{0, 1}, {1, 0}}}}, {}};

TEST(ParticleSystem, AnEffectFileBecomesEmittersWithItsValues) {
  ParticleEffectFields effect = kFadeCurve;
  // The order of entries matters here: one curved size stands before the life entry and the other
  // after it, so their keys are scaled by different lives.
  ParticleEmitterFields a = Emitter({Entry(kParticleSpread, 90, 10), Curved(kParticleStartSize, "Fade", 8, 2),
                                     Entry(kParticleLife, 50), Curved(kParticleEndSize, "Fade")});
  a.reserved = 7;
  a.spatial = 0;
  // Read from the top byte down as alpha 0x80, red 0xFF, green 0x40 and blue 0x00.
  a.startColour = 0x80FF4000;
  a.endColour = 0x000000FF;
  a.accelerationDirection[1] = 0;
  // Neither this vector nor the up vector below has length 1; the loader scales them, so -3 is
  // expected back as -1 and 2 as 1.
  a.accelerationDirection[2] = -3;
  a.upVector[1] = 0;
  a.upVector[2] = 2;
  effect.emitters = {a, Emitter({})};
  LoadedEffect loaded(effect);
  CZR_ParticleSystem& system = loaded.system;
  EXPECT_EQ(system.CurveCount(), 1);
  ASSERT_EQ(system.EmitterCount(), 2);
  ASSERT_EQ(system.Emitters().size(), 2u);
  ASSERT_EQ(system.Curves().size(), 1u);
  EXPECT_EQ(system.Curves()[0].name, "Fade");

  const ParticleEmitter& first = system.Emitters()[0];
  // The file gives degrees and the track holds radians: 90 becomes half of pi, and the range of 10
  // becomes 0.1745.
  EXPECT_FLOAT_EQ(first.TrackValue(kTrackSpread, false), 1.5707963f);
  EXPECT_FLOAT_EQ(first.TrackValue(kTrackSpread, true), 0.17453292f);
  EXPECT_EQ(first.m_reserved, 7u);
  EXPECT_EQ(first.m_spatial, 0);
  EXPECT_EQ(first.m_startColour.r, 1.0f);  // byte 2
  EXPECT_FLOAT_EQ(first.m_startColour.g, 0x40 / 255.0f);
  EXPECT_EQ(first.m_startColour.b, 0.0f);  // byte 0
  EXPECT_FLOAT_EQ(first.m_startColour.a, 0x80 / 255.0f);
  EXPECT_EQ(first.m_endColour.b, 1.0f);
  EXPECT_EQ(first.m_accelerationDirection, (CVector4{0, 0, -1, 0}));
  EXPECT_EQ(first.m_upVector, (CVector4{0, 0, 1, 0}));
  EXPECT_EQ(first.TrackValue(kTrackLife, false), 50.0f);
  // The start size's keys were scaled by the life the emitter had then (the default 70);
  // the end size's by the life entry before it. The two share a curve, not their keys.
  const ParticleTrack& start = first.Track(kTrackStartSize);
  const ParticleTrack& end = first.Track(kTrackEndSize);
  EXPECT_EQ(start.curve, 0);
  ASSERT_EQ(start.keys.size(), 2u);
  EXPECT_EQ(start.keys[1].time, 70.0f);
  EXPECT_EQ(start.keys[0].value, 8.0f);
  EXPECT_EQ(start.keys[1].value, 2.0f);
  ASSERT_EQ(end.keys.size(), 2u);
  EXPECT_EQ(end.keys[1].time, 50.0f);
  EXPECT_EQ(end.keys[0].value, 1.0f);
  // Separate storage, so changing the keys of one track cannot reach the other.
  EXPECT_NE(start.keys.data(), end.keys.data());

  // An emitter without entries keeps the load defaults, the spread in degrees.
  const ParticleEmitter& second = system.Emitters()[1];
  EXPECT_EQ(second.TrackValue(kTrackSpread, false), 360.0f);
  EXPECT_EQ(second.TrackValue(kTrackLife, false), 70.0f);
  EXPECT_EQ(second.TrackValue(kTrackSpeed, false), 0.8f);
  EXPECT_EQ(second.TrackValue(kTrackEndAlpha, false), 0.0f);
  EXPECT_EQ(second.m_position, (CVector4{200, 200, 0, 0}));
  EXPECT_EQ(second.m_forceScale, 0.1f);
  EXPECT_EQ(second.m_spareAngle, 1.5707964f);
  EXPECT_EQ(second.m_spatial, 1);
  EXPECT_EQ(second.m_pTexture, nullptr);

  // 100 * 0.01 is a step of 1, in which the default emission makes one particle that ages by 1.
  system.Update(100.0f);
  EXPECT_EQ(system.Emitters()[1].ParticleCount(), 1u);
  EXPECT_EQ(system.Emitters()[1].m_particles.front().m_age, 1.0f);
}

TEST(ParticleSystem, CurvesThatAreNotThereBindNothing) {
  // Marked as curved but with an empty curve name, which has to bind no more than a name the
  // effect does not contain.
  ParticleEntryFields unnamed = Curved(kParticleStartAlpha, "");
  ParticleEffectFields effect = kFadeCurve;
  effect.emitters = {
      Emitter({Curved(kParticleStartSize, "Missing"), unnamed}),
      // Codes that take no curve put the keys on the speed track, which never reads them.
      Emitter({Curved(12, "Fade", 5)}),
      // Every entry sets its base and range, a curved one too.
      Emitter({Curved(kParticleEmissionRate, "Fade", 4), Entry(kParticleEmissionRate, 3, 1)}),
  };
  LoadedEffect loaded(effect);
  const auto& emitters = loaded.system.Emitters();
  ASSERT_EQ(emitters.size(), 3u);
  EXPECT_EQ(emitters[0].Track(kTrackStartSize).curve, -1);
  EXPECT_TRUE(emitters[0].Track(kTrackStartSize).keys.empty());
  EXPECT_EQ(emitters[0].Track(kTrackStartAlpha).curve, -1);
  EXPECT_TRUE(emitters[0].Track(kTrackStartAlpha).keys.empty());
  // Emitters 1 and 2 reached the speed track through different codes. The first key value, 5 or 4,
  // is the at1 of the entry it came from, and the curve index stays -1 although the keys are
  // there.
  for (std::size_t i : {1u, 2u}) {
    const ParticleTrack& speed = emitters[i].Track(kTrackSpeed);
    EXPECT_EQ(speed.curve, -1);
    ASSERT_EQ(speed.keys.size(), 2u);
    EXPECT_EQ(speed.keys[0].value, i == 1 ? 5.0f : 4.0f);
  }
  // The later entry for the same code wins: base 3 and range 1 replace the zeros written by the
  // curved one.
  EXPECT_EQ(emitters[2].TrackValue(kTrackEmissionRate, false), 3.0f);
  EXPECT_EQ(emitters[2].TrackValue(kTrackEmissionRate, true), 1.0f);
  EXPECT_EQ(emitters[2].Track(kTrackEmissionRate).curve, -1);

  // A curve is named, but the effect has no curve table at all.
  ParticleEffectFields noCurves;
  noCurves.emitters = {Emitter({Curved(kParticleLife, "Fade")})};
  LoadedEffect bare(noCurves);
  ASSERT_EQ(bare.system.Emitters().size(), 1u);
  EXPECT_EQ(bare.system.Emitters()[0].Track(kTrackLife).curve, -1);
}

TEST(ParticleSystem, UpVectors) {
  ParticleEmitterFields zero = Emitter({});
  zero.upVector[1] = 0;
  LoadedEffect loaded({{}, {zero}});
  CZR_ParticleSystem& system = loaded.system;
  // A zero up vector from the file would leave the spatial spread nothing to turn about.
  EXPECT_EQ(system.Emitters()[0].m_upVector, (CVector4{0, 1, 0, 0}));
  system.SetUpVector(0, 0, 2);
  // The setter keeps the length of 2, unlike the loader, which scales to 1. Only a zero vector is
  // replaced by (0, 1, 0).
  EXPECT_EQ(system.Emitters()[0].m_upVector, (CVector4{0, 0, 2, 0}));
  system.SetUpVector(0, 0, 0);
  EXPECT_EQ(system.Emitters()[0].m_upVector, (CVector4{0, 1, 0, 0}));

  system.SetPosition(1, 2, 3);
  system.EnableEmission(false);
  // The two values are the bases of the start size and the end size.
  system.SetStartValues(4, 5);
  const ParticleEmitter& emitter = system.Emitters()[0];
  EXPECT_EQ(emitter.m_position, (CVector4{1, 2, 3, 0}));
  EXPECT_EQ(emitter.m_emissionEnabled, 0);
  EXPECT_EQ(emitter.TrackValue(kTrackStartSize, false), 4.0f);
  EXPECT_EQ(emitter.TrackValue(kTrackEndSize, false), 5.0f);
  // Emission is off and no particle was ever made, so the emitter is finished after one update.
  system.Update(100.0f);
  EXPECT_TRUE(system.Emitters()[0].IsFinished());
}

TEST(ParticleSystem, TheSpeedBallEffectRunsFiveTimesAsFast) {
  // Both entries hold the same bytes, so the difference in speed can come only from the name.
  const std::vector<std::uint8_t> bytes = Bytes({{}, {Emitter({})}});
  ArchiveSession session(Effects({{"SFX_Spark.pts", bytes}, {"SFX_SpeedBall.pts", bytes}}));
  CZR_ParticleSystem spark(&session.frame, session.names.IdByName("SFX_Spark.pts"));
  CZR_ParticleSystem speedBall(&session.frame, session.names.IdByName("SFX_SpeedBall.pts"));
  EXPECT_EQ(spark.TimeScale(), 0.01f);
  EXPECT_EQ(speedBall.TimeScale(), 0.05f);
  spark.Update(100.0f);
  // 100 * 0.05 is a step of 5: five particles are made in one update and the first has aged by 5.
  speedBall.Update(100.0f);
  ASSERT_EQ(spark.Emitters()[0].ParticleCount(), 1u);
  ASSERT_EQ(speedBall.Emitters()[0].ParticleCount(), 5u);
  EXPECT_EQ(spark.Emitters()[0].m_particles.front().m_age, 1.0f);
  EXPECT_EQ(speedBall.Emitters()[0].m_particles.front().m_age, 5.0f);
}

TEST(ParticleSystem, WhatCannotBeReadGivesAnEmptySystem) {
  ArchiveSession session(Effects({{"SFX_Empty.pts", {}}, {"SFX_Full.pts", Bytes({{}, {Emitter({})}})}}));
  for (ResourceID id : {kNoResource, session.names.IdByName("SFX_Empty.pts")}) {
    CZR_ParticleSystem system(&session.frame, id);
    EXPECT_TRUE(system.Emitters().empty());
    // Updating a system without emitters must do nothing and not fail.
    system.Update(100.0f);
  }
  // Effects are read from the archive only.
  CZR_GameMainFrame looseFrame;
  // A second frame that shares the name server, so the id still resolves, but has no archive
  // stream behind it. The frame has to be wired up completely before the system is built, because
  // loading happens in the constructor.
  CZR_IOManager looseIo(nullptr, &session.names, &looseFrame);
  looseFrame.m_pNameServer = &session.names;
  looseFrame.m_pIOManager = &looseIo;
  CZR_ResourceServer looseResources(&looseFrame, nullptr, 1049);
  looseFrame.m_pResourceServer = &looseResources;
  CZR_ParticleSystem loose(&looseFrame, session.names.IdByName("SFX_Full.pts"));
  EXPECT_TRUE(loose.Emitters().empty());
  // The same id through the session's frame loads its emitter, which shows that the empty result
  // above is due to the frame and not to the effect.
  CZR_ParticleSystem full(&session.frame, session.names.IdByName("SFX_Full.pts"));
  EXPECT_EQ(full.Emitters().size(), 1u);
}

// Effects whose counts claim more than the resource holds: on the archive stream the reads
// would run on into the next entry.
TEST(ParticleSystem, ADamagedEffectIsFatal) {
  // One curve and one emitter with one entry; the cases below damage a copy of it or write their
  // own header.
  const std::vector<std::uint8_t> good = Bytes({kFadeCurve.curves, {Emitter({Entry(kParticleLife, 5)})}});
  // One byte short, so the last read of the last entry runs past the end of the resource.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  formats::ByteWriter manyKeys;
  // One curve, no emitters, and a key count just above the limit of 65535. No keys follow, as the
  // count has to be refused before any are read.
  manyKeys.U8(1).U8(0).String("Big").U32(0).U32(65536);
  formats::ByteWriter keysBeyond;
  // Claims 1000 keys, 8000 bytes at two floats each, and stores a single one.
  keysBeyond.U8(1).U8(0).String("Big").U32(0).U32(1000).F32(0).F32(1);
  // The emitter's entry count follows the header (2 bytes), the curve (29) and the
  // emitter's name, words, colours and reserved byte (18).
  std::vector<std::uint8_t> entriesBeyond = good;
  // Byte 49 turns from 1 entry into 40. The 29 bytes of the curve are 5 for its name, two words of
  // 4 and two keys of 8.
  entriesBeyond.at(2 + 29 + 18) = 40;
  // Follows the damaged effect in the archive and is larger than what the false counts ask for. A
  // read past the resource would thus succeed and return zeros, so the error has to come from
  // checking the resource's own size.
  const std::vector<std::uint8_t> neighbour(20000, 0);
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {truncated, "Ошибка при чтении из файла SFX_Bad.pts"},
      {manyKeys.bytes(), "Particle curve Big of SFX_Bad.pts has 65536 keys, more than 65535"},
      {keysBeyond.bytes(), "Ошибка при чтении из файла SFX_Bad.pts"},
      {entriesBeyond, "Ошибка при чтении из файла SFX_Bad.pts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ArchiveSession session(Effects({{"SFX_Bad.pts", c.bytes}, {"Neighbour.bin", neighbour}}));
    const std::string message =
        FatalMessage([&] { CZR_ParticleSystem system(&session.frame, session.names.IdByName("SFX_Bad.pts")); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// On the test device: textures, drawing, and the scene layer's passes.
class ParticleDrawing : public GraphDeviceTest {
 protected:
  // Tests of this class share device state with others, so what drawing changes is saved here and
  // put back in TearDown. A state that rendering newly touches belongs in kStates or kStageStates
  // as well.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    for (std::size_t i = 0; i < std::size(kStates); ++i) device_->GetRenderState(kStates[i], &saved_[i]);
    for (std::size_t i = 0; i < std::size(kStageStates); ++i) {
      device_->GetTextureStageState(0, kStageStates[i], &savedStage_[i]);
    }
    device_->GetTransform(D3DTS_VIEW, &savedView_);
    device_->GetTransform(D3DTS_PROJECTION, &savedProjection_);
    device_->GetTransform(D3DTS_WORLD, &savedWorld_);
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kStates); ++i) device_->SetRenderState(kStates[i], saved_[i]);
    for (std::size_t i = 0; i < std::size(kStageStates); ++i) {
      device_->SetTextureStageState(0, kStageStates[i], savedStage_[i]);
    }
    device_->SetTransform(D3DTS_VIEW, &savedView_);
    device_->SetTransform(D3DTS_PROJECTION, &savedProjection_);
    device_->SetTransform(D3DTS_WORLD, &savedWorld_);
    // Unbinding the stream makes the device let go of the last vertex buffer drawn. This and the
    // restoring above come before the base class's TearDown, while the device is still there to be
    // used.
    device_->SetStreamSource(0, nullptr, 0);
    GraphDeviceTest::TearDown();
  }

  // The frame looks from (0, 0, 10) at the origin, through the device as through its camera.
  // Particles face the camera wound counter-clockwise; the objects drawn before them leave
  // culling off (or clockwise).
  void LookAtOrigin(CZR_GameMainFrame& frame) {
    frame.m_pDevice = device_;
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    frame.m_CameraEye = {0, 0, 10};
    frame.m_CameraTarget = {0, 0, 0};
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtRH(&view, &frame.m_CameraEye, &frame.m_CameraTarget, &up);
    // The view is 4 by 3 at distance 1 and so 40 by 30 at the origin, 10 away from the eye. On 800
    // pixels across that is 20 pixels per unit.
    D3DXMatrixPerspectiveRH(&projection, 4.0f, 3.0f, 1.0f, 100.0f);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
  }

  // A still square of side 4 at the origin: size 10, no speed, a long life, opaque white.
  static std::vector<std::uint8_t> StillSquare() {
    // The end size and end alpha equal the default start values of 10 and 1, so nothing changes
    // over the life and the expected pixels do not depend on the age.
    return Bytes({{}, {Emitter({Entry(kParticleSpeed, 0), Entry(kParticleLife, 1000), Entry(kParticleEndSize, 10),
                                Entry(kParticleEndAlpha, 1)})}});
  }

  // The back buffer comes as one array, row after row from the top.
  std::uint32_t Pixel(int x, int y) { return BackBuffer()[static_cast<std::size_t>(y) * windowed_device::kWidth + x]; }

  static constexpr D3DRENDERSTATETYPE kStates[] = {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE,
                                                   D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE};
  static constexpr D3DTEXTURESTAGESTATETYPE kStageStates[] = {
      D3DTSS_MINFILTER, D3DTSS_MAGFILTER, D3DTSS_COLORARG1, D3DTSS_COLORARG2,
      D3DTSS_COLOROP,   D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_ALPHAOP};
  DWORD saved_[std::size(kStates)] = {};
  DWORD savedStage_[std::size(kStageStates)] = {};
  D3DMATRIX savedView_{}, savedProjection_{}, savedWorld_{};
};

TEST_F(ParticleDrawing, AnEmitterTakesTheFirstFrameOfItsTexture) {
  // Group 0 the effect, group 1 the image, group 2 its texture record.
  const ResourceID image = MakeResourceID(1, 0);
  const ResourceID texture = MakeResourceID(2, 0);
  ParticleEmitterFields textured = Emitter({});
  textured.textureId = texture;
  ParticleEmitterFields notATexture = Emitter({});
  // The id of an existing resource of the wrong kind, to tell a failed type check from an id that
  // leads nowhere.
  notATexture.textureId = image;
  formats::ArchiveWriter writer = Effects({{"SFX_Tex.pts", Bytes({{}, {textured, notATexture, Emitter({})}})}});
  writer.Group("Images", 1);
  writer.Entry("spark.tga", formats::TgaBytes(4, 4, 32, std::vector<std::uint32_t>(16, 0xFFFFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Spark.tex", formats::TextureRecordBytes({image}));
  ArchiveSession session(writer);
  // Has to be set before the system is built, whose constructor already resolves the emitters'
  // textures.
  session.frame.m_pDevice = device_;
  CZR_ParticleSystem system(&session.frame, MakeResourceID(0, 0));
  ASSERT_EQ(system.Emitters().size(), 3u);
  TextureRecord* record = session.resources->GetTexture(texture);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->FirstFrame(), nullptr);
  EXPECT_EQ(system.Emitters()[0].m_pTexture, record->FirstFrame());
  // An image is no texture record: the graph server is not asked to read it as one.
  EXPECT_EQ(system.Emitters()[1].m_pTexture, nullptr);
  EXPECT_EQ(system.Emitters()[2].m_pTexture, nullptr);
  // The description still has an entry for the id the file named, although the emitter got no
  // texture from it; without an id there is none.
  EXPECT_NE(system.Descriptions()[1].textureSprite, nullptr);
  EXPECT_EQ(system.Descriptions()[2].textureSprite, nullptr);
}

TEST_F(ParticleDrawing, ARenderedEffectShowsAndLeavesDepthWritesAndBlendingOff) {
  ArchiveSession session(Effects({{"SFX_Square.pts", StillSquare()}}));
  LookAtOrigin(session.frame);
  CZR_ParticleSystem system(&session.frame, session.names.IdByName("SFX_Square.pts"));
  ASSERT_NE(system.UnitQuad(), nullptr);
  // A loaded emitter starts at (200, 200, 0), far outside this view.
  system.SetPosition(0, 0, 0);
  system.Update(100.0f);
  // Switched on beforehand, so that finding it off afterwards must be the work of Render.
  device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  Clear(0xFF000000);
  device_->BeginScene();
  system.Render();
  device_->EndScene();
  // A side of 4 at a distance of 10 spans 80 of the 800 pixels across a view 40 wide there.
  EXPECT_TRUE(ColourNear(Pixel(400, 300), 0xFFFFFFFF, 2)) << std::hex << Pixel(400, 300);
  // The square covers 360 to 440 across and 260 to 340 down. This point lies 4 pixels inside its
  // upper right corner, and the next two lie 4 pixels outside its right and upper edges, so a
  // wrong size or position shows on one of them.
  EXPECT_TRUE(ColourNear(Pixel(436, 264), 0xFFFFFFFF, 2)) << std::hex << Pixel(436, 264);
  EXPECT_TRUE(ColourNear(Pixel(444, 300), 0xFF000000, 0)) << std::hex << Pixel(444, 300);
  EXPECT_TRUE(ColourNear(Pixel(400, 256), 0xFF000000, 0)) << std::hex << Pixel(400, 256);
  DWORD value = 0;
  device_->GetRenderState(D3DRS_ZWRITEENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(FALSE));
  device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(FALSE));
}

TEST_F(ParticleDrawing, ALayerTicksItsSystemsAndDrawsThemWhileEffectsAreOn) {
  ArchiveSession session(Effects({{"SFX_Square.pts", StillSquare()}}));
  LookAtOrigin(session.frame);
  CZR_SceneLayer layer(&session.frame);
  CZR_ParticleSystem system(&session.frame, session.names.IdByName("SFX_Square.pts"));
  system.SetPosition(0, 0, 0);
  layer.ParticleSystems().Add(&system);
  // The same system goes through both rounds, first with effects off and then on, so its particles
  // add up.
  for (std::uint8_t effects : {0, 1}) {
    SCOPED_TRACE(effects);
    session.frame.V_Check_Effect = effects;
    layer.Update(100.0f);
    // One particle after the first round and two after the second: the layer updates its systems
    // even while effects are switched off, and the flag decides only whether they are drawn.
    EXPECT_EQ(system.Emitters()[0].ParticleCount(), effects + 1u);
    Clear(0xFF000000);
    device_->BeginScene();
    layer.Render();
    device_->EndScene();
    // With effects off the centre keeps the black of the clear; with them on it shows the white
    // square.
    EXPECT_TRUE(ColourNear(Pixel(400, 300), effects ? 0xFFFFFFFF : 0xFF000000, 2)) << std::hex << Pixel(400, 300);
  }
}

}  // namespace
