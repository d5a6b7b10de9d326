// Scene props over an archive of their templates: stars scroll each frame and come back at
// the top, twinkle and fade in; a bobbing child moves only while its parent is on; a wheel
// turns forwards only while its parent moves along its own x axis.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/Automat_Stars.h"
#include "automats/Sin_Automat.h"
#include "automats/Wheel_Automat.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "platform/crt/crt.h"

namespace {

// Adds entries in the order they are needed: made() looks up automat, layer and material ids in
// the same writer with EntryId, so those groups must be filled before the templates that refer to
// them.
formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Automat_Stars", "Sin_Automat", "Wheel_Automat"}) writer.Entry(name, {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Props", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Star.mat", formats::MaterialRecordBytes({}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  const auto made = [&](const char* automat) {
    formats::TemplateFields t;
    // A null automat leaves automatId at its default. That is how Ob_Machine.god becomes a plain
    // object whose only part here is to be a parent.
    if (automat) t.automatId = formats::EntryId(writer, automat);
    t.layerId = formats::EntryId(writer, "Layer_Props");
    t.materialId = formats::EntryId(writer, "M_Star.mat");
    t.scale[0] = t.scale[1] = t.scale[2] = 1.0f;
    return formats::TemplateBytes(t);
  };
  writer.Entry("Ob_Star.god", made("Automat_Stars"));
  writer.Entry("Ob_Bob.god", made("Sin_Automat"));
  writer.Entry("Ob_Wheel.god", made("Wheel_Automat"));
  writer.Entry("Ob_Machine.god", made(nullptr));
  return writer;
}

class SceneProps : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    // The session comes first because each automat registered below is given the address of its
    // frame.
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    session_->Register("Automat_Stars", new Automat_Stars(&session_->frame));
    session_->Register("Sin_Automat", new Sin_Automat(&session_->frame));
    session_->Register("Wheel_Automat", new Wheel_Automat(&session_->frame));
    // A fixed seed makes whatever the automats draw from crt::rand repeat on every run.
    crt::srand(3);
  }
  void TearDown() override {
    // The reverse of SetUp: the session was built on device_, so it goes before the base class
    // tears down.
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  // Creates an object as a level would place it. The position is written before StartObject, so an
  // automat that reads its starting place finds the one given here; the bob test counts on a swing
  // centred on y 10. Objects without an automat skip the start.
  CZR_GameObject* Placed(const char* name, float x, float y, CZR_GameObject* parent = nullptr) {
    CZR_GameObject* object = session_->Create(name, parent);
    object->Block()->position[0] = x;
    object->Block()->position[1] = y;
    if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
    return object;
  }

  std::unique_ptr<GameObjectSession> session_;
};

TEST_F(SceneProps, AStarScrollsByItsSpeedEachFrameWrapsToTheTopTwinklesAndFadesInPastOne) {
  // The values of a star are drawn at random, so twenty of them are checked against the ranges
  // rather than one against fixed numbers.
  for (int i = 0; i < 20; ++i) {
    CZR_GameObject* star = Placed("Ob_Star.god", 0.0f, 0.0f);
    const StarData& data = *StarDataOf(star);
    EXPECT_GE(data.baseScale, 0.2f);
    EXPECT_LE(data.baseScale, 0.29f + 1e-6f);
    EXPECT_GE(data.scrollSpeed, 0.1f);
    EXPECT_LE(data.scrollSpeed, 0.697f + 1e-6f);
    EXPECT_LE(std::abs(data.spin), 0.002f);
    EXPECT_EQ(star->m_pMaterial->material.Diffuse.a, 0.0f);
    EXPECT_EQ(star->m_pMaterial->material.Emissive.b > 0.2f || star->m_pMaterial->material.Emissive.g > 0.9f, true);
    // The starting scale may already carry the twinkle, which swings by at most 0.03 to either
    // side of baseScale.
    EXPECT_NEAR(star->m_scale[0], data.baseScale, 0.03f + 1e-6f);
  }
  CZR_GameObject* star = Placed("Ob_Star.god", 10.0f, -349.9f);
  StarData& data = *StarDataOf(star);
  // Replaces the drawn speed so that the positions are exact: -349.9 - 0.5 = -350.4 is past the
  // edge, and the star is put at 350 itself, without carrying over the 0.4.
  data.scrollSpeed = 0.5f;
  // The scroll is per frame: a long frame moves it as far as a short one; the spin and the
  // twinkle follow the time.
  const float roll = star->Block()->angles[2];
  star->CallUpdate(5.0f);
  EXPECT_EQ(star->Block()->position[1], 350.0f) << "below -350 it comes back at the top in the same frame";
  star->CallUpdate(50.0f);
  // One step of 0.5 from 350, although this frame is ten times as long as the one before.
  EXPECT_FLOAT_EQ(star->Block()->position[1], 349.5f);
  // 55 is the time of both frames, 5 + 50 ms.
  EXPECT_NEAR(star->Block()->angles[2], roll + 55.0f * data.spin, 1e-7f);
  // The expected value is worked out from the star's own clock, so the check holds whatever the
  // clock started at.
  EXPECT_FLOAT_EQ(star->m_scale[0], std::sin(data.clock * 0.005f) * 0.03f + data.baseScale);
  EXPECT_EQ(star->m_scale[0], star->m_scale[1]);
  // 100 frames of 20 ms add 2000 ms to the 55 already run. At 0.001 per ms the alpha reaches
  // 2.055, so it is not held at 1.
  for (int i = 0; i < 100; ++i) star->CallUpdate(20.0f);
  EXPECT_NEAR(star->m_pMaterial->material.Diffuse.a, 2.055f, 1e-3f) << "the fade-in keeps rising";
}

TEST_F(SceneProps, ABobbingChildMovesOnlyWhileItsParentIsOnAndResumesFromItsClock) {
  CZR_GameObject* parent = Placed("Ob_Machine.god", 0.0f, 0.0f);
  CZR_GameObject* bob = Placed("Ob_Bob.god", 4.0f, 10.0f, parent);
  const SinData& data = *SinDataOf(bob);
  // Read back from the object, because the formula below needs whatever phase the start gave it.
  const float phase = data.phase;
  bob->CallUpdate(100.0f);
  EXPECT_FLOAT_EQ(bob->Block()->position[1], 10.0f + 0.5f * std::sin((100.0f + phase) * 0.005f));
  // Only the parent's switch changes; the child's own is left as it was.
  parent->Block()->switchedOn = 0;
  const float frozen = bob->Block()->position[1];
  for (int i = 0; i < 10; ++i) bob->CallUpdate(37.0f);
  EXPECT_EQ(bob->Block()->position[1], frozen);
  // The ten frames of 37 ms while the parent was off are not counted; otherwise the clock would
  // stand at 470.
  EXPECT_EQ(data.clock, 100.0f);
  parent->Block()->switchedOn = 1;
  bob->CallUpdate(50.0f);
  // 150 is 100 + 50: the swing goes on from where it froze instead of jumping to where it would
  // have been.
  EXPECT_FLOAT_EQ(bob->Block()->position[1], 10.0f + 0.5f * std::sin((150.0f + phase) * 0.005f));

  // Without a parent there is no switch: it stands where it was put.
  CZR_GameObject* orphan = Placed("Ob_Bob.god", 0.0f, 3.0f);
  for (int i = 0; i < 10; ++i) orphan->CallUpdate(20.0f);
  EXPECT_EQ(orphan->Block()->position[1], 3.0f);
}

TEST_F(SceneProps, AWheelTurnsForwardsOnlyWhileItsParentMovesAlongItsXAxis) {
  CZR_GameObject* parent = Placed("Ob_Machine.god", 0.0f, 0.0f);
  // With a speed of 2 the turn is dt x 2 x 0.5, so a frame of 10 ms turns the wheel by exactly 10.
  parent->Block()->pathSpeed = 2.0f;
  // Brings the parent's matrix up to date by hand, since no frame is run for the parent. The moves
  // below change only its Block position and are not followed by another update.
  parent->UpdateWorldMatrix(parent->m_world, false);
  CZR_GameObject* wheel = Placed("Ob_Wheel.god", 0.0f, 0.0f, parent);
  // A reference, so each check reads the current angle.
  float& roll = wheel->Block()->angles[2];
  // The first frame sees the parent move from the origin by nothing: backwards, by
  // dt x speed x 0.5.
  wheel->CallUpdate(10.0f);
  EXPECT_FLOAT_EQ(roll, 10.0f);
  wheel->CallUpdate(10.0f);
  EXPECT_FLOAT_EQ(roll, 20.0f) << "standing still counts as not forwards";
  parent->Block()->position[0] = 3.0f;
  wheel->CallUpdate(10.0f);
  // The parent went from x 0 to 3, which is forwards: 20 - 10 = 10.
  EXPECT_FLOAT_EQ(roll, 10.0f);
  parent->Block()->position[0] = 1.0f;
  wheel->CallUpdate(5.0f);
  // From 3 back to 1 is backwards, and the frame is half as long: 10 + 5 x 2 x 0.5 = 15.
  EXPECT_FLOAT_EQ(roll, 15.0f);
  parent->Block()->switchedOn = 0;
  // A move from 1 to 9 would turn the wheel forwards if the parent were on. The angle stays, but
  // the new place is recorded, so this travel is not left over as one big move.
  parent->Block()->position[0] = 9.0f;
  wheel->CallUpdate(10.0f);
  EXPECT_FLOAT_EQ(roll, 15.0f);
  EXPECT_EQ(WheelDataOf(wheel)->lastParentPosition[0], 9.0f) << "the parent's place is kept while it is off";

  CZR_GameObject* orphan = Placed("Ob_Wheel.god", 0.0f, 0.0f);
  // Without a parent there is no movement to follow, so the angle keeps its starting value.
  orphan->CallUpdate(10.0f);
  EXPECT_EQ(orphan->Block()->angles[2], 0.0f);
}

}  // namespace
