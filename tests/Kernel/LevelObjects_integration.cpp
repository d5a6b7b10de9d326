// A level's records made into game objects: each laid over its object with the template's
// render mode, hidden when its flag says so, on its path from the path's origin or its own,
// in its motion and compound groups, with its record's texture; a template that makes
// nothing skips its record.
#include <gtest/gtest.h>

#include <memory>

#include "GameObjectSession.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "formats/LevelWriter.h"
#include "formats/PathWriter.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"

namespace {

// The first number is the group's place in Archive() and the second the entry's place in that
// group: Layers 0, Templates 1, Paths 2, Levels 3, Images 4, Textures 5. Reordering the groups
// there means changing these IDs. kMissing names entry 7 of a group that holds one.
constexpr ResourceID kLayer = MakeResourceID(0, 0);
constexpr ResourceID kBrick = MakeResourceID(1, 0);
constexpr ResourceID kMissing = MakeResourceID(1, 7);
constexpr ResourceID kOwnOriginPath = MakeResourceID(2, 0);
constexpr ResourceID kPlainPath = MakeResourceID(2, 1);
constexpr ResourceID kLevel = MakeResourceID(3, 0);
constexpr ResourceID kRedTexture = MakeResourceID(5, 0);

// Every record asks for a path start of 4, even without a path, so the tests can see when that
// start is taken up and when it is ignored.
formats::LevelObjectFields At(float x, float z, ResourceID path = kNoResource) {
  formats::LevelObjectFields object;
  object.templateId = kBrick;
  object.position[0] = x;
  object.position[2] = z;
  object.pathId = path;
  object.pathStart = 4;
  return object;
}

// The origin (10, 20) is written in both cases and only the flag differs, so an origin used
// against the flag would show in the anchor.
std::vector<uint8_t> PathBytes(bool useOrigin) {
  formats::PathFields path;
  path.plane = kPathPlaneXZ;
  path.origin[0] = 10;
  path.origin[2] = 20;
  path.useOrigin = useOrigin ? 1 : 0;
  path.nodes = formats::SmoothPathNodes({{0, 0}, {100, 0}});
  path.totalLength = formats::PathLength(path.nodes);
  return formats::PathBytes(path);
}

// The records are made into objects in the order map, decals, objects, which gives the list
// indexes the test uses: x of 1, 2, 3, 5 and 7 at indexes 0 to 4. The record with the missing
// template comes last and shifts none of them.
formats::ArchiveWriter Archive() {
  formats::LevelFields level;
  // One compound group and one motion group must exist, since the hidden record below names index
  // 0 of both.
  level.compoundCount = 1;
  level.motions.resize(1);
  level.map = {At(1, 1, kPlainPath)};
  level.decals = {At(2, 2)};
  formats::LevelObjectFields hidden = At(3, 3);
  hidden.flags = 0x4;
  hidden.compoundGroup = 0;
  hidden.motionGroup = 0;
  formats::LevelObjectFields missing = At(9, 9);
  missing.templateId = kMissing;
  formats::LevelObjectFields textured = At(5, 6, kPlainPath);
  textured.textureId = kRedTexture;
  level.objects = {hidden, textured, At(7, 8, kOwnOriginPath), missing};
  formats::TemplateFields brick;
  brick.layerId = kLayer;
  brick.renderKind = 3;
  formats::ArchiveWriter writer;
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Group("Templates", kObjectTemplateTypeKey);
  writer.Entry("Ob_Brick.god", formats::TemplateBytes(brick));
  writer.Group("Paths", 16);
  writer.Entry("Pth_Own.pth", PathBytes(true));
  writer.Entry("Pth_Plain.pth", PathBytes(false));
  writer.Group("Levels", 0);
  writer.Entry("Lvl_Test.lvl", formats::LevelBytes(level));
  writer.Group("Images", 1);
  writer.Entry("red.tga", formats::TgaBytes(8, 8, 24, std::vector<std::uint32_t>(64, 0xFFFF0000u)));
  writer.Group("Textures", kTextureTypeKey);
  // The bitmap ID (4, 0) is red.tga, the only entry of the Images group above.
  writer.Entry("T_Red.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(4, 0)}));
  return writer;
}

class LevelObjects : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    // The level must be in place before LoadLevel, which reads the file into it.
    session_->frame.m_pLevel = new CZR_Level(&session_->frame);
    session_->frame.LoadLevel(kLevel);
  }
  void TearDown() override {
    // Teardown runs against the order of SetUp: the level goes while its frame still exists, then
    // the session, and last the device the session was built on.
    session_->frame.DeleteLevel();
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  std::unique_ptr<GameObjectSession> session_;
};

TEST_F(LevelObjects, RecordsBecomeObjectsOnTheirPathsAndInTheirGroups) {
  CZR_Level& level = *session_->frame.m_pLevel;
  // LoadLevel has only read the records; the objects exist from this call on.
  level.CreateObjects();
  CPtrArray<CZR_GameObject>& objects = session_->Layer(0).Opaque();
  ASSERT_EQ(objects.m_nCount, 5);  // the missing template made nothing
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    CZR_GameObject& object = *objects.m_ppItems[i];
    // Each record has its own x, so a failure message tells which object it concerns.
    SCOPED_TRACE(object.Block()->position[0]);
    EXPECT_EQ(object.Block()->renderMode, 3);
    EXPECT_TRUE(object.m_inUse);
    const bool hidden = object.Block()->position[0] == 3.0f;
    EXPECT_EQ(object.m_visible, !hidden);
    EXPECT_EQ(object.m_active, !hidden);
  }
  CZR_GameObject& map = *objects.m_ppItems[0];
  ASSERT_NE(map.m_pPath, nullptr);  // a map piece starts from the path's origin
  // The plain path's flag is off, yet the map piece is anchored at the path's (10, 20) and not at
  // its own (1, 1). Index 1 of the anchor holds z, as the path lies in the x-z plane.
  EXPECT_EQ(map.m_pathAnchor[0], 10.0f);
  EXPECT_EQ(map.m_pathAnchor[1], 20.0f);
  EXPECT_EQ(map.m_pathState.chordDistance, 4.0f);
  EXPECT_EQ(objects.m_ppItems[1]->m_pPath, nullptr);
  EXPECT_EQ(objects.m_ppItems[2]->TextureOverride(), nullptr);
  // The record's texture replaces the template's.
  EXPECT_EQ(objects.m_ppItems[3]->TextureOverride(),
            session_->frame.m_pResourceServer->GraphServer()->GetTexture(kRedTexture));
  EXPECT_NE(objects.m_ppItems[3]->TextureOverride(), nullptr);
  CZR_GameObject& plain = *objects.m_ppItems[3];  // an object on a path without its own origin
  ASSERT_NE(plain.m_pPath, nullptr);
  EXPECT_EQ(plain.m_pathAnchor[0], 5.0f);
  EXPECT_EQ(plain.m_pathAnchor[1], 6.0f);
  // Anchored at its own position, the object starts at distance 0 and its record's 4 is ignored.
  EXPECT_EQ(plain.m_pathState.chordDistance, 0.0f);
  CZR_GameObject& own = *objects.m_ppItems[4];
  // This path's flag is on, so its origin replaces the object's own (7, 8) and the start of 4
  // counts.
  EXPECT_EQ(own.m_pathAnchor[0], 10.0f);
  EXPECT_EQ(own.m_pathAnchor[1], 20.0f);
  EXPECT_EQ(own.m_pathState.chordDistance, 4.0f);

  CPtrArray<CZR_GameObject>& motion = *level.MotionGroups().m_ppItems[0]->m_pObjects;
  ASSERT_EQ(motion.m_nCount, 1);
  // The groups point to the same object as the layer, not to a copy.
  EXPECT_EQ(motion.m_ppItems[0], objects.m_ppItems[2]);
  ASSERT_EQ(level.CompoundLists().m_ppItems[0]->m_nCount, 1);
  EXPECT_EQ(level.CompoundLists().m_ppItems[0]->m_ppItems[0], objects.m_ppItems[2]);
}

}  // namespace
