// The missions read into one list of level IDs in stage order: six stages of 20, 20, 20,
// 20, 20 and 21 levels; absent, short and truncated mission files.
#include <gtest/gtest.h>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_Missions.h"
#include "formats/MissionWriter.h"

namespace {

// Level j of stage s has the ID (s << 8) | j, as a made-up but telling value.
std::vector<int32_t> StageLevels(int stage, int count) {
  std::vector<int32_t> levels;
  for (int j = 0; j < count; ++j) levels.push_back(stage << 8 | j);
  return levels;
}

TEST(Missions, SixStagesMakeOneListByLevelIndex) {
  formats::ArchiveWriter writer;
  writer.Group("Missions", 0, "Msn");
  for (int stage = 0; stage < kMissionCount; ++stage) {
    writer.Entry(kMissionNames[stage], formats::MissionBytes(StageLevels(stage, stage == 5 ? 21 : 20)));
  }
  ArchiveSession session(writer);
  const std::vector<ResourceID> levels = LoadMissions(*session.io);
  ASSERT_EQ(levels.size(), 121u);
  EXPECT_EQ(levels[41], 2 << 8 | 1);  // the second level of "Msn_Maiya.msn"
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[120], 5 << 8 | 20);
}

TEST(Missions, AbsentAndShortMissionsAddNothing) {
  formats::ArchiveWriter writer;
  writer.Group("Missions", 0, "Msn");
  writer.Loose("Msn_Egypt.msn", {1, 2});                   // shorter than the skipped value
  writer.Loose("Msn_Antiquity.msn", {0, 0, 0, 0});         // the skipped value alone
  writer.Loose("Msn_Asia.msn", {0, 0, 0, 0, 7, 0, 0, 0, 9});  // a partial last ID is no ID
  ArchiveSession session(writer);
  EXPECT_EQ(LoadMissions(*session.io), (std::vector<ResourceID>{7}));
}

TEST(Missions, AFileShorterThanItsEntryIsFatal) {
  formats::ArchiveWriter writer;
  writer.Group("Missions", 0, "Msn");
  writer.Loose("Msn_Egypt.msn", formats::MissionBytes({1, 2, 3}));
  ArchiveSession session(writer);
  std::filesystem::resize_file(session.scratch.path() / "SRC_Resource" / "Msn" / "Msn_Egypt.msn", 8);
  // The directory still says 16 bytes: the loose file is now too short for it.
  FatalMessage([&] { LoadMissions(*session.io); });
}

}  // namespace
