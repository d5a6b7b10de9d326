// The stage map and the level selection as a person meets them: the real program under an X
// server of our own. A first player presses PLAY on the main menu, sees the map with Egypt
// open and the other stages locked, and PLAY on the map starts the first level. A player
// saved past the first group of Egypt enters Egypt from the map and sees the level
// selection: the crest over the level reached, the levels beyond it locked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "GameUnderX.h"
#include "SavedPlayer.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Count;
using game_run::CrestRed;
using game_run::FlagRed;
using game_run::kCrestOverSlot3;
using game_run::kEgyptFlag;
using game_run::Game;
using game_run::Green;
using game_run::Red;
using game_run::Rect;
namespace fs = std::filesystem;

constexpr char kShots[] = "map-shots";

// Where the demo's map and level selection put their parts.
constexpr Rect kAntiquityLock{405, 355, 36, 42};
constexpr Rect kSlot4{160, 412, 216, 130};
constexpr Rect kSlot2{307, 177, 216, 130};

bool StoneGrey(uint32_t p) {
  return Red(p) > 45 && Red(p) < 140 && std::abs(Red(p) - Green(p)) < 16 && std::abs(Green(p) - Blue(p)) < 20 &&
         std::abs(Red(p) - Blue(p)) < 24;
}

int Differing(const Image& a, const Image& b) {
  int differing = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const uint32_t p = a.pixels[i], q = b.pixels[i];
    differing += std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q)) > 60;
  }
  return differing;
}

// A save with one player who won the first five levels of Egypt and reached the eighth.
void WriteSaveOfAPlayerAtLevel7(const fs::path& folder) {
  PlayerProfile player = game_run::NewPlayer("Tester");
  player.highestLevelIndex = 7;
  player.completedGroups[0] = 1;
  player.options[kOptionHints] = 0;
  game_run::WriteSaveWithPlayer(folder, player);
}

class StageMapScreens : public game_run::MenuTest {
 protected:
  void ExpectCleanEnd(Game& game) const {
    EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
    EXPECT_EQ(game_run::ErrorLines(game.Log()), std::vector<std::string>{}) << game.Log();
  }
};

TEST_F(StageMapScreens, PlayShowsTheMapAndPlayOnTheMapStartsTheFirstLevel) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForLine(game, "CF: Frm_NewRename.frm\n")) << game.Log();
  Settled(game);
  game.Type("Ada");
  game.Key("Return");
  Settled(game);
  ClickAt(game, 400, 209);  // PLAY on the main menu
  ASSERT_TRUE(WaitForLine(game, "CF: Frm_Map.frm\n")) << game.Log();
  const Image map = Settled(game);
  game.Keep(map, kShots, "1-map");
  EXPECT_GT(Count(map, kEgyptFlag, FlagRed), 100) << "no flag on Egypt, the stage to play";
  EXPECT_GT(Count(map, kAntiquityLock, StoneGrey), 300) << "Antiquity is not locked";
  EXPECT_GT(Count(map, {290, 26, 220, 30}, game_run::MenuGold), 300) << "no caption over the map";

  ClickAt(game, 474, 570);  // PLAY on the map
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Egypt_01.lvl\n")) << game.Log();
  std::this_thread::sleep_for(2s);
  const Image level = game.Shot();
  game.Keep(level, kShots, "2-first-level");
  EXPECT_EQ(game.LogCount("CF: Frm_SelLevels.frm\n"), 0u) << "a new player went through the level selection";
  EXPECT_GT(Differing(map, level), 800 * 600 / 2) << "the map still stands";
  ExpectCleanEnd(game);
}

TEST_F(StageMapScreens, APlayerPastTheFirstGroupEntersEgyptAtTheLevelReached) {
  Game game(server_);
  WriteSaveOfAPlayerAtLevel7(game.Folder());
  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForLine(game, "CF: Frm_MianForm.frm\n")) << game.Log();
  Settled(game);
  ClickAt(game, 400, 209);  // PLAY on the main menu
  ASSERT_TRUE(WaitForLine(game, "CF: Frm_Map.frm\n")) << game.Log();
  game.Keep(Settled(game), kShots, "3-map-of-a-player");
  ClickAt(game, 134, 165);  // Egypt, the current stage: entered
  ASSERT_TRUE(WaitForLine(game, "CF: Frm_SelLevels.frm\n")) << game.Log();
  game.MoveMouseTo(400, 120);
  const Image choice = Settled(game);
  game.Keep(choice, kShots, "4-level-selection");
  EXPECT_GT(Count(choice, kCrestOverSlot3, CrestRed), 600) << "the crest is not over the eighth level";
  EXPECT_GT(Count(choice, kSlot4, StoneGrey), 216 * 130 / 2) << "the ninth level is not locked";
  EXPECT_LT(Count(choice, kSlot2, StoneGrey), 216 * 130 / 10) << "the seventh level is locked";
  EXPECT_EQ(game.LogCount("NL: Lvl_Egypt_01.lvl\n"), 0u) << "a level started before the selection";
  ExpectCleanEnd(game);
}

}  // namespace
