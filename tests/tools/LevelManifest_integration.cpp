// Level lines of the archive manifest: a level's text description compiled into its ".lvl"
// bytes, with the names it uses resolved against the whole manifest; bad descriptions
// refused with the manifest's line, the description's line and what is wrong.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Kernel/ZR_GameObjectBlock.h"
#include "ManifestRefusal.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"
#include "formats/LevelText.h"
#include "formats/LevelWriter.h"
#include "formats/MissionWriter.h"

namespace {

namespace fs = std::filesystem;

// The parent folders must exist before the stream opens, as ofstream does not create them;
// levels/test.txt depends on this.
void Spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// memcpy is needed because the level's records are not aligned: the object below starts at byte
// 302, which is not a multiple of 4. The caller must keep offset plus the size of T within bytes.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Uses one each of the counted kinds, so the counts in the header come out as 1, and refers to its
// compound and motion groups by index 0. The motion line comes after the object that uses it, so
// an index may point forward.
constexpr char kDescription[] =
    "# a brick and a swinging gate\n"
    "camera 80 300 80 80 0 80 0 0 -1 640\n"
    "intro\n"
    "grid 4 3 50 50\n"
    "compounds 1\n"
    "map Ob_Wall.god 0 0 0 0 0 0 1 1 1\n"
    "object Ob_Brick.god 10 2 30 0 1.5 0 2 2 2 flags 0x4 compound 0 motion 0 texture T_Brick.tex prize Ob_Brick.god "
    "on 0\n"
    "trigger Tr_Start.trg\n"
    "motion 2 0.001 -30 30 swing 0 1 0 80 0 80\n"
    "prize Ob_Brick.god 7\n";

TEST(LevelManifest, ALevelLineCompilesItsDescriptionWithTheManifestsIds) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "levels" / "test.txt", kDescription);
  // The level comes before the groups it takes names from, so its names can be resolved only once
  // the whole manifest is known. The other entries reuse the description as their data, since only
  // their ids matter here.
  Spit(scratch.path() / "manifest.txt",
       "group Levels 0 Lvl\nlevel Lvl_Test.lvl levels/test.txt\n"
       "group Things 7\nentry Ob_Wall.god levels/test.txt\nentry Ob_Brick.god levels/test.txt\n"
       "group Pictures 22\nentry T_Brick.tex levels/test.txt\ngroup Triggers 9\nentry Tr_Start.trg levels/test.txt\n");
  const formats::ArchiveWriter archive = formats::ReadManifest(scratch.path() / "manifest.txt");
  const std::vector<uint8_t>& bytes = archive.groups().at(0).entries.at(0).data;

  // Stands in for the manifest's name lookup with ids worked out by hand: the group's place
  // shifted left by 16, or'ed with the entry's place. Ob_Brick.god is the second entry of the
  // second group, so 1 << 16 | 1, or 65537; the type keys 7, 22 and 9 play no part.
  formats::LevelFields expected = formats::ParseLevelText(kDescription, [](const std::string& name) {
    if (name == "Ob_Wall.god") return 1 << 16;
    if (name == "Ob_Brick.god") return 1 << 16 | 1;
    if (name == "T_Brick.tex") return 2 << 16;
    if (name == "Tr_Start.trg") return 3 << 16;
    return -1;
  });
  // This shows that the names got the right ids, but both sides go through the same level writer.
  // The fixed offsets that follow are what pin the layout itself.
  EXPECT_EQ(bytes, formats::LevelBytes(expected));
  EXPECT_EQ(At<float>(bytes, 8 + 4), 300.0f);  // eye y
  EXPECT_EQ(At<uint32_t>(bytes, 44), 1u);      // intro
  EXPECT_EQ(At<uint16_t>(bytes, 66), 1);       // compound groups
  EXPECT_EQ(At<uint16_t>(bytes, 68), 1);       // motion groups
  EXPECT_EQ(At<uint16_t>(bytes, 70), 1);       // prize entries
  // The sum gives 302, which is 192 bytes after the map object at 110. Within the object the
  // position starts at 8, the rotation at 20, the template's id at 56, the flags at 104 and the
  // texture at 144.
  const size_t object = 72 + 36 + 2 + 188 + 2 + 2;
  EXPECT_EQ(At<int32_t>(bytes, object + 56), 1 << 16 | 1);
  EXPECT_EQ(At<float>(bytes, object + 8 + 8), 30.0f);
  EXPECT_EQ(At<float>(bytes, object + 20 + 4), 1.5f);
  EXPECT_EQ(At<uint32_t>(bytes, object + 104), 4u);
  EXPECT_EQ(At<int32_t>(bytes, object + 144), 2 << 16);
  // The machines' on switch: set unless the description clears it.
  const size_t map = 72 + 36 + 2;
  EXPECT_EQ(At<uint8_t>(bytes, map + offsetof(GameObjectBlock, switchedOn)), 1);
  EXPECT_EQ(At<uint8_t>(bytes, object + offsetof(GameObjectBlock, switchedOn)), 0);
  // The prize entry closes the file, with its object's id eight bytes from the end.
  EXPECT_EQ(At<int32_t>(bytes, bytes.size() - 8), 1 << 16 | 1);
}

// The messages carry two positions: the manifest's line, 2 in each case, and the line inside the
// description. Group indices count from 0, so with one compound group the index 1 is already out
// of range.
TEST(LevelManifest, BadDescriptionsAreRefusedWithTheirLines) {
  const struct {
    const char* description;
    const char* error;
  } kCases[] = {
      {"map Ob_None.god 0 0 0 0 0 0 1 1 1\n", "manifest.txt:2: level.txt: line 1: "},
      {"\nobject - 0 0 0 0 0 0 1 1 1 motion 0\n", "motion group 0 of 0"},
      {"compounds 1\nobject - 0 0 0 0 0 0 1 1 1 compound 1\n", "compound group 1 of 1"},
      {"object - 0 0 0 0 0 0 1 1 1 colour 3\n", "line 1: unknown object key colour"},
      {"object - 0 0 0 0 0 0 1 1\n", "line 1: expected camera"},
      {"grid 4 three 1 1\n", "line 1: not a finite number: three"},
      {"motion 1 0 0 0 wobble 0 1 0 0 0 0\n", "a motion is turn, swing or sine, not wobble"},
      {"kind 70000\n", "number out of range: 70000"},
  };
  for (const auto& c : kCases) {
    // Names the description in any failure below, including the plain "accepted", which would not
    // tell the cases apart.
    SCOPED_TRACE(c.description);
    fixtures::ScratchDirectory scratch;
    Spit(scratch.path() / "level.txt", c.description);
    Spit(scratch.path() / "manifest.txt", "group Levels 0\nlevel Lvl_Test.lvl level.txt\n");
    try {
      formats::ReadManifest(scratch.path() / "manifest.txt");
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

}  // namespace

namespace {

TEST(LevelManifest, AMissionLineListsItsLevelsIds) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "a.txt", "kind 1\n");
  Spit(scratch.path() / "manifest.txt",
       "group Levels 0\nlevel Lvl_A.lvl a.txt\nlevel Lvl_B.lvl a.txt\n"
       "group Missions 0\nmission Msn_Egypt.msn Lvl_B.lvl Lvl_A.lvl\n");
  const formats::ArchiveWriter archive = formats::ReadManifest(scratch.path() / "manifest.txt");
  // Levels is group 0, so a level's id equals its place in the group: Lvl_B is 1 and Lvl_A is 0.
  // The mission keeps the order of its own line, not that of the group.
  EXPECT_EQ(archive.groups().at(1).entries.at(0).data, formats::MissionBytes({1, 0}));
}

}  // namespace

namespace {

// A stage holds a fixed number of levels: slots=N repeats the levels in order to fill them.
TEST(LevelManifest, AMissionWithSlotsRepeatsItsLevelsInOrderToFillThem) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "a.txt", "kind 1\n");
  Spit(scratch.path() / "manifest.txt",
       "group Levels 0\nlevel Lvl_A.lvl a.txt\nlevel Lvl_B.lvl a.txt\nlevel Lvl_C.lvl a.txt\n"
       "group Missions 0\nmission Msn_Asia.msn slots=7 Lvl_C.lvl Lvl_A.lvl Lvl_B.lvl\n"
       "mission Msn_Maiya.msn slots=2 Lvl_B.lvl Lvl_A.lvl\n");
  const formats::ArchiveWriter archive = formats::ReadManifest(scratch.path() / "manifest.txt");
  // C, A and B have the ids 2, 0 and 1. Seven slots take two full rounds of three and then the
  // first level again. With as many slots as levels, as in the second mission, nothing is
  // repeated.
  EXPECT_EQ(archive.groups().at(1).entries.at(0).data, formats::MissionBytes({2, 0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(archive.groups().at(1).entries.at(1).data, formats::MissionBytes({1, 0}));
}

// Levels are counted as written, so Lvl_A.lvl named twice needs two slots. A slot count does not
// replace the list: slots=20 alone is refused for having no level to repeat.
TEST(LevelManifest, AMissionWhoseSlotsCannotTakeItsLevelsIsRefused) {
  const struct {
    const char* slots;
    const char* error;
  } kCases[] = {
      {"slots=1 Lvl_A.lvl Lvl_A.lvl", "1 slots cannot hold 2 levels"},
      {"slots=0 Lvl_A.lvl", "0 slots cannot hold 1 levels"},
      {"slots=20", "needs at least one level"},
      {"slots=many Lvl_A.lvl", "not a number: many"},
      {"slots=70000 Lvl_A.lvl", "number out of range: 70000"},
      {"slots= Lvl_A.lvl", "not a number"},
  };
  for (const auto& c : kCases) {
    const std::string error = ManifestRefusal(
        std::string("group Levels 0\nlevel Lvl_A.lvl a.txt\ngroup Missions 0\nmission Msn_Egypt.msn ") + c.slots + "\n",
        {{"a.txt", "kind 1\n"}});
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The mission is the fourth line of the manifest built above, and each refusal must name it.
    EXPECT_NE(error.find("manifest.txt:4"), std::string::npos) << error;
  }
}

}  // namespace
