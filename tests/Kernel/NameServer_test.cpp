/*
 * Checks the tables that turn resource IDs into names, paths and dense indices per type, and back.
 * An ID holds the group in its upper 16 bits and the entry's place within that group in its lower
 * 16. Groups and entries are added first, then BuildIndex is called, and only then are names and
 * dense indices looked up.
 */
#include "Kernel/ZR_NameServer.h"

#include <gtest/gtest.h>

#include "Kernel/ZR_Exeption.h"

namespace {

// Groups 0..2 as textures (3 entries), sounds (2), textures again (4).
void AddThreeGroups(CZR_NameServer& names) {
  const struct {
    const char* name;
    std::uint32_t type;
    int entries;
  } groups[] = {{"Textures", 22, 3}, {"Sounds", 2, 2}, {"MoreTextures", 22, 4}};
  for (const auto& group : groups) {
    // The count before AddGroup is the index the new group will get, which AddEntry needs below.
    std::uint16_t index = names.GroupCount();
    names.AddGroup(group.name, nullptr, "\\Dir\\")->typeKey = group.type;
    for (int e = 0; e < group.entries; ++e) {
      std::string entry = std::string(group.name) + std::to_string(e);
      ASSERT_TRUE(names.AddEntry(entry.c_str(), index, 8, 1));
    }
  }
  names.BuildIndex();
}

TEST(NameServer, DenseIndicesCountEntriesOfTheSameTypeOnly) {
  CZR_NameServer names;
  AddThreeGroups(names);
  EXPECT_EQ(names.CountOfType(22), 7);
  EXPECT_EQ(names.CountOfType(2), 2);
  EXPECT_EQ(names.CountOfType(4), 0);
  // Type 22 takes 0 to 2 for the three entries of group 0, skips the sounds, and goes on with 3 in
  // group 2, so entry 1 there is 3 + 1 = 4.
  EXPECT_EQ(names.IdToIndex((2 << 16) | 1), 4);
  EXPECT_EQ(names.IdToIndex((1 << 16) | 1), 1);
  EXPECT_EQ(names.IndexToId(4, 22), (2 << 16) | 1);
  // Seven entries have the indices 0 to 6, so 7 is the first one past the end.
  EXPECT_EQ(names.IndexToId(7, 22), -1);
  EXPECT_EQ(names.IndexToId(-1, 22), -1);
  for (int n = 0; n < 7; ++n) EXPECT_EQ(names.IdToIndex(names.IndexToId(n, 22)), n);
}

TEST(NameServer, IdsThatNameNoEntryGiveNoIndexNameOrPath) {
  CZR_NameServer names;
  AddThreeGroups(names);
  // No resource at all, the first group past the end, the first entry past the three of group 0,
  // and a group far out of range.
  for (ResourceID id : {kNoResource, MakeResourceID(3, 0), MakeResourceID(0, 3), MakeResourceID(0xFFFE, 0)}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(names.IdToIndex(id), -1);
    EXPECT_FALSE(names.DupName(id));
    EXPECT_FALSE(names.GetPath(id));
  }
  // Only the pair that means no resource has the name "None"; a group or entry out of range gives
  // null.
  EXPECT_STREQ(names.GetName(0xFFFF, 0xFFFF), "None");
  EXPECT_STREQ(names.NameOf(kNoResource), "None");
  EXPECT_EQ(names.GetName(3, 0), nullptr);
  EXPECT_EQ(names.GetName(0, 3), nullptr);
  EXPECT_EQ(names.GetGroup(3), nullptr);
}

TEST(NameServer, NamesAndPathsOfEntries) {
  CZR_NameServer names;
  AddThreeGroups(names);
  EXPECT_STREQ(names.GetName(1, 1), "Sounds1");
  EXPECT_EQ(names.DupName(MakeResourceID(1, 1)), "Sounds1");
  EXPECT_EQ(names.GetPath(MakeResourceID(1, 1)), "\\Dir\\Sounds1");
  EXPECT_EQ(names.IdByName("Sounds1"), MakeResourceID(1, 1));
  EXPECT_EQ(names.IdByName("Missing"), -1);
  EXPECT_EQ(names.IdByName(nullptr), -1);
}

TEST(NameServer, LaterDuplicateNameWins) {
  CZR_NameServer names;
  for (const char* group : {"G0", "G1", "G2", "G3"}) names.AddGroup(group, nullptr, nullptr);
  for (int g = 0; g < 4; ++g) {
    names.AddEntry(g == 0 || g == 3 ? "Same.tex" : "Other.tex", static_cast<std::uint16_t>(g), 8, 0);
  }
  // "Same.tex" now stands at (0, 0), (3, 0) and (3, 1). The last one added wins, over an earlier
  // group as well as within its own.
  names.AddEntry("Same.tex", 3, 8, 0);
  names.BuildIndex();
  EXPECT_EQ(names.IdByName("Same.tex"), MakeResourceID(3, 1));
}

TEST(NameServer, GroupNamesIgnoreCaseEntryNamesDoNot) {
  CZR_NameServer names;
  AddThreeGroups(names);
  EXPECT_EQ(names.GroupByName("sounds"), 1);
  EXPECT_EQ(names.GroupByName("TEXTURES"), 0);
  EXPECT_EQ(names.GroupByName("None"), -1);
  // The first entry of the first group has ID 0, which is not "none".
  EXPECT_EQ(names.FindEntryInGroup(0, "Textures0"), 0);
  EXPECT_EQ(names.FindEntryInGroup(0, "textures0"), -1);
  EXPECT_EQ(names.FindEntryInGroup(7, "Textures0"), -1);
  EXPECT_TRUE(names.GroupHasEntry(2, "MoreTextures3"));
  EXPECT_FALSE(names.GroupHasEntry(2, "Textures0"));
}

TEST(NameServer, EntryRecords) {
  CZR_NameServer names;
  AddThreeGroups(names);
  EXPECT_EQ(names.GetEntryRecord(kNoResource)->name, "none");
  EXPECT_EQ(names.GetEntryRecord(MakeResourceID(9, 0))->name, "none");
  // A missing group yields the "none" record, but a missing entry in an existing group yields
  // null, so a caller has to be ready for both.
  EXPECT_EQ(names.GetEntryRecord(MakeResourceID(0, 9)), nullptr);
  EXPECT_EQ(names.GetEntryRecord(MakeResourceID(2, 3))->name, "MoreTextures3");
}

TEST(NameServer, ReleasedGroupsLeaveNothingInTheIndex) {
  CZR_NameServer names;
  AddThreeGroups(names);
  names.ReleaseGroups();
  EXPECT_EQ(names.GroupCount(), 0);
  EXPECT_EQ(names.IdByName("Sounds1"), -1);
}

TEST(NameServer, LoadFromMissingFileIsFatalWithItsName) {
  CZR_NameServer names;
  try {
    names.LoadFromFile("/nonexistent/Resource.tdf");
    // Without this, a load that returned normally would pass the test.
    FAIL() << "no exception";
  } catch (const CZR_FatalExeption& e) {
    EXPECT_EQ(e.Message(), "/nonexistent/Resource.tdf");
    EXPECT_FALSE(e.IsApplicationError());
  }
}

TEST(NameIndex, BucketsOfShortNames) {
  CZR_NameIndex index(2000);
  EXPECT_EQ(index.Hash(""), 0);
  // (65 << 8) | 66 is 16706, and 16706 % 2000 gives bucket 706.
  EXPECT_EQ(index.Hash("A"), ((65 << 8) | 66) % 2000);
  index.Insert("Ball.tex", 5);
  ASSERT_NE(index.Find("Ball.tex"), nullptr);
  EXPECT_EQ(index.Find("Ball.tex")->id, 5);
  EXPECT_EQ(index.Find("Ball.te"), nullptr);
}

}  // namespace
