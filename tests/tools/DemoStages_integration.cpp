// The demo game's six stages as the game reads them: the missions fill the 121 places of
// the level index, each stage's places with that stage's own levels, and every level of play
// has its place; the level selection finds a name for every place of the later stages; and
// no level holds a target that nothing can break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/ArchiveSession.h"
#include "Kernel/ZR_Missions.h"
#include "fixtures/DemoManifest.h"
#include "formats/ArchiveManifest.h"

namespace {

constexpr const char* kStages[kMissionCount] = {"Egypt", "Antiquity", "Maiya", "Asia", "Medieval", "America"};

TEST(DemoStages, TheMissionsFillEveryPlaceOfEachStageWithItsOwnLevels) {
  ArchiveSession session(formats::ReadManifest(ZR_DEMO_MANIFEST), 1033);
  const std::vector<ResourceID> levels = LoadMissions(*session.io);
  ASSERT_EQ(levels.size(), 121u) << "stages 0 to 4 hold 20 levels, the last 21";
  std::set<std::string> placed;
  for (size_t index = 0; index < levels.size(); ++index) {
    const char* name = session.names.NameOf(levels[index]);
    ASSERT_NE(name, nullptr) << "place " << index;
    const std::string stage = kStages[index < 120 ? index / 20 : 5];
    EXPECT_EQ(std::string(name).rfind("Lvl_" + stage + "_", 0), 0u) << "place " << index << " holds " << name;
    placed.insert(name);
  }
  // The first place of every stage is its first level, so that a stage starts where it should.
  for (int stage = 0; stage < kMissionCount; ++stage) {
    EXPECT_EQ(std::string(session.names.NameOf(levels[stage * 20])), "Lvl_" + std::string(kStages[stage]) + "_01.lvl");
  }
  for (const std::string& level : fixtures::DemoLevelNames(ZR_DEMO_MANIFEST)) {
    if (level == "Lvl_Logo.lvl" || level == "Lvl_Screen.lvl" || level == "Lvl_MainInterface.lvl") continue;
    EXPECT_EQ(placed.count(level), 1u) << level << " has no place in a mission";
  }
}

TEST(DemoStages, EveryPlaceOfTheLaterStagesHasALevelName) {
  ArchiveSession session(formats::ReadManifest(ZR_DEMO_MANIFEST), 1033);
  for (int stage = 1; stage < kMissionCount; ++stage) {
    const int places = stage == 5 ? 21 : 20;
    std::set<std::string> names;
    for (int place = 1; place <= places; ++place) {
      const std::string message = "NameLvl_" + std::string(kStages[stage]) + "_" + std::to_string(place) + ".msg";
      const std::string text = session.resources->GetText(session.names.IdByName(message.c_str()));
      EXPECT_NE(text, " ") << message;
      names.insert(text);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(places)) << kStages[stage] << " repeats a level name";
  }
}

// A level is won once no body of the materials "Stone" and "Order" is left, and a brick on a
// path or in a motion group takes "Order" whatever its kind: an unbreakable piece there
// would be a target for ever.
TEST(DemoStages, NoUnbreakablePieceMovesOnAPathOrWithAMotionGroup) {
  const std::set<std::string> unbreakable = {
      "Ob_block_immune.god", "Ob_Brikck_grating.god", "Ob_Glass_Screen.god", "Ob_Machine_DOOR_Left.god",
      "Ob_Machine_DOOR_Right.god", "Ob_Mashine_Crusher.god", "Ob_Machine_SwitchRed.god",
      "Ob_Machine_SwitchGreen.god", "Ob_Machine_SwitchBlue.god", "Ob_Machine_PLASMA_GUN.god",
      "Ob_Machine_PLASMA_GUN_SELF_DIRECTION.god", "Ob_Machine_Tel_GateRedEnter.god",
      "Ob_Machine_Tel_GateRedExit.god", "Ob_Machine_Tel_GateGreenEnter.god", "Ob_Machine_Tel_GateGreenExit.god",
      "Ob_Machine_Tel_GateBlueEnter.god", "Ob_Machine_Tel_GateBlueExit.god"};
  std::ifstream manifest(ZR_DEMO_MANIFEST);
  int levels = 0;
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream words(line);
    std::string keyword, name, file;
    if (!(words >> keyword >> name >> file) || keyword != "level") continue;
    ++levels;
    std::ifstream description(std::filesystem::path(ZR_DEMO_MANIFEST).parent_path() / file);
    for (std::string item; std::getline(description, item);) {
      std::istringstream itemWords(item);
      std::string kind, piece;
      if (!(itemWords >> kind >> piece) || kind != "object" || !unbreakable.count(piece)) continue;
      for (std::string word; itemWords >> word;) {
        EXPECT_TRUE(word != "path" && word != "motion") << name << ": " << item;
      }
    }
  }
  EXPECT_EQ(levels, static_cast<int>(fixtures::DemoLevelNames(ZR_DEMO_MANIFEST).size()));
}

}  // namespace
