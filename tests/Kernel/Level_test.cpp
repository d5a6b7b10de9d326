// The level file read into the level object: defaults for short blocks, the tables in file
// order, runtime words of motion groups cleared, bad sizes and group indexes refused; the
// intro camera, the expected times and the collision-group counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "fixtures/HeapPeak.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelCamera.h"
#include "Kernel/ZR_LevelExpectedTime.h"
#include "formats/LevelWriter.h"
#include "formats/PathWriter.h"

namespace {

constexpr ResourceID kLevelId = MakeResourceID(0, 0);

struct LevelSession {
  // A loose level file ends where its bytes do; an archive entry is read on from the shared
  // archive stream.
  explicit LevelSession(const std::vector<uint8_t>& bytes, bool loose = false) : session(Archive(bytes, loose)) {
    session.frame.m_pLevel = new CZR_Level(&session.frame);
  }
  ~LevelSession() { session.frame.DeleteLevel(); }

  // The level is entry (0, 0); the path (1, 0) runs in the x-z plane.
  static formats::ArchiveWriter Archive(const std::vector<uint8_t>& bytes, bool loose) {
    formats::ArchiveWriter writer;
    writer.Group("Levels", 0, "Lvl");
    if (loose) {
      writer.Loose("Lvl_Test.lvl", bytes);
    } else {
      writer.Entry("Lvl_Test.lvl", bytes);
    }
    formats::PathFields path;
    path.plane = kPathPlaneXZ;
    path.nodes = formats::SmoothPathNodes({{0, 0}, {100, 0}, {100, 100}});
    path.totalLength = formats::PathLength(path.nodes);
    writer.Group("Paths", 16, "Pth");
    writer.Entry("Pth_Gate.pth", formats::PathBytes(path));
    return writer;
  }

  CZR_Level& Read() {
    session.frame.LoadLevel(kLevelId);
    return *session.frame.m_pLevel;
  }

  ArchiveSession session;
};

formats::LevelObjectFields Placed(float x, uint16_t compound = 0xFFFF, uint16_t motion = 0xFFFF) {
  formats::LevelObjectFields object;
  object.templateId = MakeResourceID(3, 4);
  object.position[0] = x;
  object.compoundGroup = compound;
  object.motionGroup = motion;
  return object;
}


// The compound-group count comes from the file; the table holds at most 65534 lists, and
// the ones it refuses are not kept (the sanitizer's leak check sees to that).
TEST(Level, ACompoundCountPastTheTableKeepsWhatTheTableHolds) {
  formats::LevelFields fields;
  fields.compoundCount = 0xFFFF;
  LevelSession level(formats::LevelBytes(fields));
  EXPECT_EQ(level.Read().CompoundLists().m_nCount, 65534);
}

// A header of a few bytes may claim 65,535 compound groups over 256 x 256 cells: the lists
// cost nothing until an object joins one, so reading it takes next to nothing.
TEST(Level, ClaimedGroupsAndCellsCostNothingUntilUsed) {
  if (!fixtures::HeapPeak::Available()) GTEST_SKIP() << "heap measured only under the address sanitizer";
  formats::LevelFields fields;
  fields.compoundCount = 0xFFFF;
  fields.gridColumns = 256;
  fields.gridRows = 256;
  LevelSession level(formats::LevelBytes(fields));
  fixtures::HeapPeak peak;
  CZR_Level& read = level.Read();
  EXPECT_LT(peak.Bytes(), 4u << 20);
  EXPECT_EQ(read.Grid().CellCount(), 0xFFFF);
  EXPECT_EQ(read.CompoundLists().m_nCount, 65534);
}

TEST(Level, ReadsEveryTableInFileOrder) {
  formats::LevelFields fields;
  fields.eye[1] = 12;
  fields.viewWidth = 640;
  fields.levelKind = 1;
  fields.compoundCount = 2;
  fields.gridColumns = 3;
  fields.gridRows = 2;
  fields.map = {Placed(1)};
  fields.decals = {Placed(2), Placed(3)};
  fields.objects = {Placed(4, 1, 0), Placed(5)};
  fields.forms = {7};
  fields.triggers = {8, 9};
  fields.third = {10};
  fields.fourth = {11, 12, 13};
  fields.motions.resize(1);
  fields.motions[0].kind = 2;
  fields.prizes = {{MakeResourceID(3, 9), 5}};
  LevelSession level(formats::LevelBytes(fields));
  CZR_Level& read = level.Read();

  EXPECT_EQ(read.Header().eye[1], 12.0f);
  EXPECT_EQ(read.Header().viewWidth, 640.0f);
  EXPECT_EQ(read.Header().levelKind, 1);
  EXPECT_EQ(read.CompoundLists().m_nCount, 2);
  EXPECT_EQ(read.Grid().CellCount(), 6);
  EXPECT_EQ(read.MapRecords().Count(), 1);
  EXPECT_EQ(read.DecalRecords().Count(), 2);
  ASSERT_EQ(read.ObjectRecords().Count(), 2);
  EXPECT_EQ((*read.DecalRecords().At(1))->position[0], 3.0f);
  EXPECT_EQ((*read.ObjectRecords().At(0))->templateId, MakeResourceID(3, 4));
  EXPECT_EQ((*read.ObjectRecords().At(0))->compoundGroup, 1);
  EXPECT_EQ((*read.ObjectRecords().At(0))->motionGroup, 0);
  EXPECT_EQ(read.FormTable(), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(read.TriggerTable(), (std::vector<std::int32_t>{8, 9}));
  EXPECT_EQ(read.ThirdTable(), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(read.FourthTable(), (std::vector<std::int32_t>{11, 12, 13}));
  ASSERT_EQ(read.MotionGroups().m_nCount, 1);
  EXPECT_EQ(read.MotionGroups().m_ppItems[0]->m_block.motionKind, 2u);
  EXPECT_NE(read.MotionGroups().m_ppItems[0]->m_pObjects, nullptr);
  EXPECT_NE(read.MotionGroups().m_ppItems[0]->m_pWork, nullptr);
  ASSERT_EQ(read.PrizeTable().m_nCount, 1);
  EXPECT_EQ(read.PrizeTable().m_ppItems[0]->templateId, MakeResourceID(3, 9));
  EXPECT_EQ(read.PrizeTable().m_ppItems[0]->weight, 5);
}

TEST(Level, AShortHeaderLeavesTheMissingFieldsZero) {
  formats::LevelFields fields;
  fields.eye[0] = 7;
  fields.levelKind = 1;
  fields.headerSize = 20;  // size, kind and the eye
  LevelSession level(formats::LevelBytes(fields));
  const LevelHeader& header = level.Read().Header();
  EXPECT_EQ(header.size, 20u);
  EXPECT_EQ(header.eye[0], 7.0f);
  EXPECT_EQ(header.target[0], 0.0f);
  EXPECT_EQ(header.viewWidth, 0.0f);
  EXPECT_EQ(header.levelKind, 0);
  EXPECT_EQ(header.motionCount, 0);
}

// The file's words where a motion group keeps its path, path state, path origin, work block
// and object list are garbage to this run; a short block keeps the group's defaults.
TEST(Level, MotionGroupsKeepTheirDefaultsAndDropTheFilesRuntimeWords) {
  formats::LevelFields fields;
  fields.motions.resize(2);
  fields.motions[0].lower = -10;
  std::vector<uint8_t> bytes = formats::LevelBytes(fields);
  const size_t first = bytes.size() - 2 * 188;
  std::memset(bytes.data() + first + 136, 0xAB, 32);   // path, path state, origin
  std::memset(bytes.data() + first + 176, 0xAB, 12);   // work block .. object list
  const size_t second = first + 188;
  bytes[second] = 16;  // size, colour, phase, lower limit: the rest from the defaults
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(second + 16), bytes.end());
  LevelSession level(bytes);
  CZR_Level& read = level.Read();
  ASSERT_EQ(read.MotionGroups().m_nCount, 2);
  const MotionGroupBlock& block = read.MotionGroups().m_ppItems[0]->m_block;
  EXPECT_EQ(block.swingLower, -10.0f);
  EXPECT_EQ(block.pathId, kNoResource);
  EXPECT_EQ(block.pathPlaceholder, 0u);
  EXPECT_EQ(block.progress.chordDistance, 0.0f);
  EXPECT_EQ(block.progress.segment, 0);
  EXPECT_EQ(block.anchor[0], 0.0f);
  EXPECT_EQ(block.anchor[1], 0.0f);
  EXPECT_EQ(block.workPlaceholder, 0u);
  EXPECT_EQ(block.objectsPlaceholder, 0u);
  EXPECT_EQ(read.MotionGroups().m_ppItems[0]->m_pPath, nullptr);
  const MotionGroupBlock& shortBlock = read.MotionGroups().m_ppItems[1]->m_block;
  EXPECT_EQ(shortBlock.size, 16u);
  EXPECT_EQ(shortBlock.swingUpper, 30.0f);
  EXPECT_EQ(shortBlock.axis[1], 1.0f);
  EXPECT_EQ(shortBlock.motionKind, 1u);
  EXPECT_EQ(shortBlock.pathId, kNoResource);
}

TEST(Level, MotionGroupsWithAPathTakeItAndTheirOriginInItsPlane) {
  formats::LevelFields fields;
  fields.motions.resize(2);
  fields.motions[0].pathId = MakeResourceID(1, 0);
  fields.motions[0].position[0] = 5;
  fields.motions[0].position[1] = 6;
  fields.motions[0].position[2] = 7;
  fields.motions[0].rate = 0.5f;
  fields.motions[1].rate = 0.5f;  // no path: left as read
  LevelSession level(formats::LevelBytes(fields));
  CZR_Level& read = level.Read();
  read.PrepareMotionGroups();
  const CZR_MotionGroup& withPath = *read.MotionGroups().m_ppItems[0];
  ASSERT_NE(withPath.m_pPath, nullptr);
  EXPECT_EQ(withPath.m_block.anchor[0], 5.0f);
  EXPECT_EQ(withPath.m_block.anchor[1], 7.0f);
  EXPECT_FLOAT_EQ(withPath.m_block.angles[0], 0.005f);  // one step of 0.01 ms
  EXPECT_EQ(withPath.m_block.progress.segment, 0);
  EXPECT_EQ(withPath.m_block.progress.chordDistance, 0.0f);
  const CZR_MotionGroup& without = *read.MotionGroups().m_ppItems[1];
  EXPECT_EQ(without.m_pPath, nullptr);
  EXPECT_EQ(without.m_block.angles[0], 0.0f);
}

TEST(Level, AMotionIndexWithoutMotionGroupsIsDropped) {
  formats::LevelFields fields;
  fields.objects = {Placed(1, 0xFFFF, 0)};
  fields.motions.resize(1);
  std::vector<uint8_t> bytes = formats::LevelBytes(fields);
  bytes[68] = 0;  // the header's motion count
  bytes.resize(bytes.size() - 188);
  LevelSession level(bytes);
  EXPECT_EQ((*level.Read().ObjectRecords().At(0))->motionGroup, kNoGroup);
}

// A stored block larger than its room, smaller than its own size fields, an index naming
// no group, or a file that ends early: each is refused by the kernel's fatal exception.
TEST(Level, BadFilesRaiseTheFatalException) {
  formats::LevelFields groups;
  groups.compoundCount = 1;
  groups.motions.resize(1);
  groups.objects = {Placed(1, 0, 0)};
  const std::vector<uint8_t> valid = formats::LevelBytes(groups);
  const size_t objectAt = 72 + 36 + 2 + 2 + 2;
  const struct {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* message;
  } kCases[] = {
      {"header larger than 72", 0, {73}, nullptr},
      {"header smaller than 8", 0, {7}, nullptr},
      {"grid larger than 36", 72, {37}, nullptr},
      {"record larger than 188", objectAt, {189}, nullptr},
      {"compound index past the count", objectAt + 116, {1, 0}, "compound group 1 of 1"},
      {"motion index past the count", objectAt + 118, {1, 0}, "motion group 1 of 1"},
      {"motion block larger than 188", valid.size() - 188, {189}, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = valid;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    LevelSession level(bytes);
    const std::string message = FatalMessage([&] { level.Read(); });
    if (c.message) {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
  for (size_t cut : {size_t{0}, size_t{40}, size_t{100}, valid.size() - 1}) {
    SCOPED_TRACE(cut);
    LevelSession level({valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut)}, true);
    FatalMessage([&] { level.Read(); });
  }
}

TEST(Level, AnIdThatOpensNothingFailsOnTheFirstRead) {
  LevelSession level(formats::LevelBytes({}));
  FatalMessage([&] {
    level.session.frame.LoadLevel(MakeResourceID(5, 5));
  });
}

TEST(LevelCamera, IntroLevelsStartFromTheFixedView) {
  LevelHeader header{};
  header.intro = 1;
  header.eye[0] = 999;
  header.up[2] = 1;
  EXPECT_TRUE(HasIntroCamera(header));
  const IntroCameraState state = ForceIntroCamera(header);
  EXPECT_EQ(header.eye[0], 80.0f);
  EXPECT_EQ(header.eye[1], 170.0f);
  EXPECT_EQ(header.eye[2], 350.0f);
  EXPECT_EQ(header.target[0], 80.0f);
  EXPECT_EQ(header.target[1], 26.0f);
  EXPECT_EQ(header.target[2], 80.0f);
  EXPECT_EQ(header.up[1], 1.0f);
  EXPECT_EQ(header.up[2], 0.0f);
  EXPECT_EQ(header.introFov, 51.0f);
  EXPECT_FLOAT_EQ(state.distance, 306.0f);
  EXPECT_NEAR(state.elevation, 0.48996f, 1e-5f);
  EXPECT_FLOAT_EQ(state.currentDistance, 406.0f);
  EXPECT_FLOAT_EQ(state.finalDistance, 306.0f);
  EXPECT_EQ(state.phase, 0.0f);
  header.levelKind = kLevelKindMenu;
  EXPECT_FALSE(HasIntroCamera(header));
  header.levelKind = 0;
  header.intro = 0;
  EXPECT_FALSE(HasIntroCamera(header));
}

TEST(LevelExpectedTime, HoldsOneTimePerLevelOfPlay) {
  EXPECT_EQ(LevelExpectedTime[0], 39);
  EXPECT_EQ(LevelExpectedTime[20], 54);
  EXPECT_EQ(LevelExpectedTime[119], 98);
  EXPECT_EQ(LevelExpectedTime[120], 56);
  EXPECT_EQ(ExpectedTimeOfLevel(120), 56);
  EXPECT_EQ(ExpectedTimeOfLevel(121), 0);
  EXPECT_EQ(ExpectedTimeOfLevel(-1), 0);
}

TEST(LevelCollisionGroups, NeverRepeatWithinARun) {
  const std::uint32_t first = TakeMotionCollisionGroup();
  EXPECT_GE(first, 8000000u);
  EXPECT_EQ(TakeMotionCollisionGroup(), first + 1);
  EXPECT_EQ(GlobalCollisionGroupCounter, first + 2);
}

}  // namespace
