// "CreateEnemyChekingData.dat" read into one template list per scene layer.
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "formats/ByteWriter.h"
#include "formats/LayerIdListsWriter.h"

namespace {

using Lists = std::vector<std::vector<ResourceID>>;

// Each group is a count and that many IDs. An ID of -1 is an empty place and is dropped, so
// {0x260000, -1, 0x260001} yields two. Groups beyond the layers are not kept, yet groupCount still
// reports them.
TEST(LayerIdLists, EachGroupFillsItsLayersListWithoutItsEmptyPlaces) {
  const struct {
    const char* what;
    Lists groups;
    std::size_t layers;
    Lists lists;
  } cases[] = {
      {"two layers", {{0x260000, -1, 0x260001}, {0x3E0002}}, 2, {{0x260000, 0x260001}, {0x3E0002}}},
      {"an empty group and one of empty places", {{}, {-1, -1}, {7}}, 3, {{}, {}, {7}}},
      {"fewer groups than layers", {{5}}, 3, {{5}, {}, {}}},
      {"groups past the last layer", {{1}, {2}, {3}}, 2, {{1}, {2}}},
      {"no layer at all", {{1}}, 0, {}},
  };
  for (const auto& c : cases) {
    const LayerIdLists read = ReadLayerIdLists(formats::LayerIdListsBytes(c.groups), c.layers);
    EXPECT_EQ(read.groupCount, c.groups.size()) << c.what;
    EXPECT_EQ(read.lists, c.lists) << c.what;
  }
}

TEST(LayerIdLists, AFileEndingWhereACountShouldBeLeavesTheRestEmpty) {
  formats::ByteWriter file;
  // Two bytes stand where a four-byte count belongs. Ending there is accepted, while ending inside
  // a group's IDs is not.
  file.U32(3).U32(1).I32(9).U16(0);  // the second group's count cut short
  const LayerIdLists read = ReadLayerIdLists(file.bytes(), 3);
  EXPECT_EQ(read.lists, (Lists{{9}, {}, {}}));
}

TEST(LayerIdLists, EveryIdOfALongGroupIsReadAndTheNextGroupStaysInStep) {
  // A count past 16 bits: every ID is read, so the next group starts where it should, and
  // the list keeps what a pointer array holds.
  std::vector<ResourceID> many(65537, 4);
  const LayerIdLists read = ReadLayerIdLists(formats::LayerIdListsBytes({many, {8}}), 2);
  // Of the 65537 IDs the last three are read but not stored.
  EXPECT_EQ(read.lists[0].size(), 65534u);
  EXPECT_EQ(read.lists[1], (std::vector<ResourceID>{8}));
}

TEST(LayerIdLists, AFileShorterThanItsCountsIsDamaged) {
  formats::ByteWriter inflated;
  // 0x40000000 IDs of four bytes make 2^32 bytes, which wraps to 0 in 32 bits, so a size check in
  // that width would let the count through.
  inflated.U32(1).U32(0x40000000).I32(1);
  formats::ByteWriter cut;
  // Two IDs are promised, but the second has only two of its bytes.
  cut.U32(1).U32(2).I32(1).U16(0);
  // The first two files are too short even for the group count.
  const std::vector<std::vector<std::uint8_t>> files = {{}, {1, 0}, inflated.bytes(), cut.bytes()};
  for (const auto& bytes : files) {
    try {
      ReadLayerIdLists(bytes, 2);
      ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
    } catch (const CZR_FatalExeption& e) {
      EXPECT_EQ(e.Message().value_or(""), "CreateEnemyChekingData.dat is corrupted");
      EXPECT_TRUE(e.UserMessage().has_value());
      EXPECT_FALSE(e.IsApplicationError());
    }
  }
}

}  // namespace
