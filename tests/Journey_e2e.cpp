// The game played through as a person plays it, under an X server of our own: the mouse
// moved and held down, keys typed with xdotool, each step confirmed by the run log's form
// ("CF: ") and level ("NL: ") lines and by a screenshot of the controls it shows; after each
// run the game's own reader reads the save. A new player goes from the logo through the
// menu, the name and the stage map onto the first level, and from its in-game menu replays
// it and goes back to the main menu. A player saved further on enters Egypt through the
// level selection, chooses a level and wins it, takes the result's NEXT onto the next level
// and lets every ball fall until the game is over and the hall of fame shows the run. A
// player saved at Egypt's last level wins it, which completes the stage. A player saved at
// the game's last place enters America, plays its finale and wins it, and the game-complete
// plate records the run as a winner's in the hall of fame.
//
// The levels won are Egypt's second and America's finale, one brick straight ahead of the paddle: its first
// launch, a click, breaks the brick. A hand on the mouse that follows the ball by
// screenshots wins a level of many bricks too seldom, and too slowly for its time bonus,
// for a test to rely on; the scripted player of DemoLevelsWon_e2e wins every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameUnderX.h"
#include "Kernel/ZR_SaveFile.h"
#include "PlayUnderX.h"
#include "SavedPlayer.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Count;
using game_run::CrestRed;
using game_run::ExpectPlate;
using game_run::Game;
using game_run::FlagRed;
using game_run::Green;
using game_run::kCrestOverSlot3;
using game_run::kEgyptFlag;
using game_run::MenuGold;
using game_run::Red;
using game_run::Rect;
using game_run::ResultGold;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kShots[] = "journey-shots";

// Where the demo forms put their parts on the screen (data/forms/*.txt).
constexpr Rect kDialog{175, 150, 450, 300};
constexpr Rect kGreeting{200, 538, 400, 36};
constexpr Rect kMapCaption{290, 26, 220, 30};
constexpr Rect kGameMenu{150, 100, 500, 400};
constexpr Rect kCrestOverSlot5{500, 387, 70, 36};
constexpr Rect kStagePlateRim{20, 90, 8, 450};
constexpr Rect kStageIcon{182, 96, 96, 96};
constexpr Rect kCrestOverSlot1{115, 152, 70, 36};
constexpr Rect kGameCompletePlateRim{148, 190, 8, 350};
constexpr Rect kGameCompleteCaption{187, 168, 320, 36};
constexpr Rect kBesideTheGameCompletePlate{560, 60, 230, 460};

// The Antiquity icon's coloured disc and gold glyph: anything but the plate's dark stone.
bool Coloured(uint32_t p) { return std::max({Red(p), Green(p), Blue(p)}) - std::min({Red(p), Green(p), Blue(p)}) > 60; }

// The stars' greens, blues and whites, which the canyon's reds and the planks' browns never are.
bool StarLight(uint32_t p) { return Green(p) > 140 && Red(p) < Green(p); }

// The save file as the game reads it, and the profile of the name in it; null without one.
const PlayerProfile* ProfileNamed(const SaveContents& save, const char* name) {
  for (const auto& profile : save.profiles) {
    if (std::strcmp(profile->name, name) == 0) return profile.get();
  }
  return nullptr;
}

class Journey : public game_run::MenuTest {
 protected:
  // A shot once the form's fade-in is over, kept for a person to look at.
  Image Look(const Game& game, const std::string& name) const {
    std::this_thread::sleep_for(1s);
    Image shot = game.Shot();
    game.Keep(shot, kShots, name);
    return shot;
  }
  // The result plate of a won level: its rim, and its bonus line once counted.
  void ExpectLevelResult(const Game& game, const std::string& name) const {
    std::this_thread::sleep_for(3s);
    const Image shot = Look(game, name);
    EXPECT_GT(Count(shot, game_run::kLevelPlateRim, ResultGold), 600) << name << ": no result plate";
    EXPECT_GT(Count(shot, game_run::kBonusLine, game_run::BonusGreen), 150) << name << ": no bonus line";
  }
  // The hall of fame over the main menu, the run's row in white at the top.
  void ExpectHallOfFameWithTheRun(const Game& game, const std::string& name) const {
    ASSERT_TRUE(WaitForForm(game, "Frm_HallOfFame.frm")) << game.Log();
    const Image table = Look(game, name);
    EXPECT_GT(Count(table, game_run::kHallOfFameRim, ResultGold), 500) << "no hall-of-fame plate";
    EXPECT_GT(Count(table, game_run::kFirstRow, game_run::White), 80) << "the run is not in the first row";
  }
  // Closed as the session closes it, cleanly, nothing amiss in the run log.
  void ExpectCleanEnd(Game& game) const {
    EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
    EXPECT_EQ(game_run::ErrorLines(game.Log()), std::vector<std::string>{}) << game.Log();
  }
  // A click at (x, y) until the run log holds the line: a click on a form still fading in
  // under a loaded machine is lost, and a person clicks again.
  bool ClickUntilLine(const Game& game, int x, int y, const std::string& line) const {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickAt(game, x, y);
      if (WaitForLine(game, line, 1, 15s)) return true;
    }
    return false;
  }
  bool PlayFromTheMainMenu(const Game& game) const { return ClickUntilLine(game, 400, 209, "CF: Frm_Map.frm\n"); }
  // The saved player, hints off, enters the current stage from the map by its halo at
  // (x, y): the level selection comes up.
  void EnterStageAs(Game& game, PlayerProfile saved, int x, int y) const {
    saved.options[kOptionHints] = 0;
    game_run::WriteSaveWithPlayer(game.Folder(), saved);
    ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
    ASSERT_TRUE(WaitForForm(game, "Frm_MianForm.frm")) << game.Log();
    ASSERT_TRUE(PlayFromTheMainMenu(game)) << game.Log();
    ASSERT_TRUE(ClickUntilLine(game, x, y, "CF: Frm_SelLevels.frm\n")) << game.Log();
  }
  // A saved player of Egypt at the level index, past the groups of five given.
  void EnterEgyptAs(Game& game, const char* name, std::uint16_t levelIndex, std::uint16_t groups) const {
    PlayerProfile saved = game_run::NewPlayer(name);
    saved.highestLevelIndex = levelIndex;
    saved.completedGroups[0] = groups;
    EnterStageAs(game, saved, 134, 165);
  }
  // PLAY on the level selection, the chosen level being Egypt's second: one click sends the
  // ball off straight into its one brick.
  void PlayAndWinEgyptsSecondLevel(const Game& game) const {
    ClickAt(game, 726, 562);  // PLAY
    ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Egypt_02.lvl\n")) << game.Log();
    ASSERT_TRUE(game_run::WaitForHeldBall(game)) << "the paddle never showed the ball it holds\n" << game.Log();
    game.Click();
  }
  SaveContents Save(const Game& game) const { return ReadSaveFile((game.Folder() / "Save.cdf").string()); }
};

TEST_F(Journey, ANewPlayerReachesTheFirstLevelReplaysItAndGoesBackToTheMenu) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_Logo.lvl"));
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Logo.lvl\n")) << game.Log();
  Look(game, "a1-logo");
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_MainInterface.lvl\n")) << game.Log();
  ASSERT_TRUE(WaitForForm(game, "Frm_NewRename.frm")) << game.Log();
  ExpectPlate(Look(game, "a2-name"), kDialog, "the name dialog");
  game.Type("Journey");
  game.Key("Return");
  EXPECT_GT(Count(Look(game, "a3-menu"), kGreeting, MenuGold), 200) << "the menu does not greet the player";

  ASSERT_TRUE(PlayFromTheMainMenu(game)) << game.Log();
  const Image map = Look(game, "a4-map");
  EXPECT_GT(Count(map, kMapCaption, MenuGold), 300) << "no caption over the map";
  EXPECT_GT(Count(map, kEgyptFlag, FlagRed), 100) << "no flag on Egypt, the stage to play";
  ClickAt(game, 474, 570);  // PLAY on the map
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Egypt_01.lvl\n")) << game.Log();
  // A new player has the hints on: the first level's help comes up over it first.
  ASSERT_TRUE(WaitForForm(game, "Frm_DynHelp_1.frm", 1, 60s)) << game.Log();
  Look(game, "a5-first-level-help");
  game.Key("Return");
  ASSERT_TRUE(game_run::WaitForHeldBall(game)) << "the level does not play on\n" << game.Log();

  game.Key("Escape");
  ASSERT_TRUE(WaitForForm(game, "Frm_GameMenu.frm")) << game.Log();
  ExpectPlate(Look(game, "a6-game-menu"), kGameMenu, "the in-game menu");
  ClickAt(game, 308, 288);  // REPLAY
  ASSERT_TRUE(WaitForForm(game, "Frm_ReplayLevel.frm")) << game.Log();
  ExpectPlate(Look(game, "a7-replay"), kDialog, "the replay question");
  ClickAt(game, 310, 394);  // YES
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Egypt_01.lvl\n", 2)) << game.Log();
  ASSERT_TRUE(game_run::WaitForHeldBall(game)) << "the replayed level does not play\n" << game.Log();

  game.Key("Escape");
  ASSERT_TRUE(WaitForForm(game, "Frm_GameMenu.frm", 2)) << game.Log();
  Look(game, "a8-game-menu-again");
  ClickAt(game, 400, 356);  // MAIN MENU
  ASSERT_TRUE(WaitForForm(game, "Frm_MianForm.frm", 2)) << game.Log();
  EXPECT_GT(Count(Look(game, "a9-menu-again"), kGreeting, MenuGold), 200) << "the menu does not greet the player";
  ExpectCleanEnd(game);

  const SaveContents save = Save(game);
  ASSERT_EQ(save.state, SaveImageState::kRead);
  EXPECT_STREQ(save.block->currentPlayer, "Journey");
  const PlayerProfile* player = ProfileNamed(save, "Journey");
  ASSERT_NE(player, nullptr) << "the typed player is not saved";
  EXPECT_EQ(player->runLevelIndex, 0) << "the run is not kept at the first level";
}

TEST_F(Journey, APlayerFurtherOnChoosesALevelWinsItLosesTheNextAndIsInTheHallOfFame) {
  Game game(server_);
  EnterEgyptAs(game, "Farther", 7, 1);
  if (HasFatalFailure()) return;
  ClickAt(game, 415, 255);  // the seventh level: chosen
  ClickAt(game, 665, 255);  // the eighth, Egypt's second level again: chosen
  game.MoveMouseTo(400, 120);
  EXPECT_GT(Count(Look(game, "b2-level-selection"), kCrestOverSlot3, CrestRed), 600)
      << "the crest is not over the level chosen";
  PlayAndWinEgyptsSecondLevel(game);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForForm(game, "Frm_LevelComplited.frm", 1, 60s)) << game.Log();
  ExpectLevelResult(game, "b3-level-complete");
  ClickAt(game, 123, 434);  // NEXT
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Egypt_03.lvl\n")) << game.Log();

  // A hand away from the ball may still clear a level (a blast, an ally); then it takes NEXT
  // and goes on losing on the level after.
  size_t results = 1;
  for (auto deadline = Clock::now() + 180s; Clock::now() < deadline;) {
    if (game.LogCount("CF: Frm_GameOver.frm\n") > 0) break;
    if (game.LogCount("CF: Frm_LevelComplited.frm\n") > results) {
      ++results;
      const size_t levels = game.LogCount("NL: ");
      for (int tries = 0; tries < 3 && game.LogCount("NL: ") == levels; ++tries) {
        std::this_thread::sleep_for(1500ms);
        ClickAt(game, 123, 434);  // NEXT, again if the result was still fading in
        WaitForLine(game, "NL: ", levels + 1, 10s);
      }
      continue;
    }
    game_run::PlayAwayFromTheBall(game);
  }
  ASSERT_TRUE(WaitForForm(game, "Frm_GameOver.frm", 1, 5s)) << game.Log();
  const Image over = Look(game, "b4-game-over");
  EXPECT_GT(Count(over, game_run::kGameOverPlateRim, ResultGold), 300) << "no game-over plate";
  game.Key("Return");
  ExpectHallOfFameWithTheRun(game, "b5-hall-of-fame");
  ExpectCleanEnd(game);

  const SaveContents save = Save(game);
  ASSERT_EQ(save.state, SaveImageState::kRead);
  const PlayerProfile* player = ProfileNamed(save, "Farther");
  ASSERT_NE(player, nullptr);
  EXPECT_GE(player->highestLevelIndex, 8) << "the level after the one won is not reached";
  EXPECT_GE(save.block->bestTimes[7], 0.0f) << "no best time of the level won";
  EXPECT_STREQ(save.block->bestTimeHolders[7], "Farther");
  EXPECT_STREQ(save.hallOfFame[0].playerName, "Farther");
  EXPECT_GT(save.hallOfFame[0].score, 0u);
  EXPECT_EQ(save.hallOfFame[0].levelNumber, 9) << "the run's row is not of the level it ended on";
}

TEST_F(Journey, APlayerAtEgyptsLastLevelWinsItAndCompletesTheStage) {
  Game game(server_);
  EnterEgyptAs(game, "Pharaoh", 19, 3);
  if (HasFatalFailure()) return;
  game.MoveMouseTo(400, 120);
  EXPECT_GT(Count(Look(game, "c1-level-selection"), kCrestOverSlot5, CrestRed), 600)
      << "the crest is not over Egypt's last level";
  PlayAndWinEgyptsSecondLevel(game);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForForm(game, "Frm_StageComplited.frm", 1, 60s)) << game.Log();
  std::this_thread::sleep_for(3s);
  const Image stage = Look(game, "c2-stage-complete");
  EXPECT_GT(Count(stage, kStagePlateRim, ResultGold), 600) << "no result plate";
  EXPECT_GT(Count(stage, kStageIcon, Coloured), 96 * 96 / 4) << "no icon of the stage it opens";
  ClickAt(game, 123, 541);  // NEXT
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_Antiquity_01.lvl\n")) << game.Log();
  ExpectCleanEnd(game);

  const SaveContents save = Save(game);
  ASSERT_EQ(save.state, SaveImageState::kRead);
  const PlayerProfile* player = ProfileNamed(save, "Pharaoh");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->highestLevelIndex, 20) << "Antiquity's first level is not the one reached";
  EXPECT_EQ(player->stage1Open, 1) << "Antiquity is not open";
}

TEST_F(Journey, APlayerAtTheLastLevelWinsTheFinaleAndIsInTheHallOfFameAsAWinner) {
  Game game(server_);
  PlayerProfile saved = game_run::NewPlayer("Crowned");
  saved.highestLevelIndex = 120;
  saved.highestStage = saved.currentStage = 5;
  saved.stage1Open = saved.stage2Open = saved.stage3Open = saved.stage4Open = saved.stage5Open = 1;
  for (int stage = 0; stage < 5; ++stage) saved.completedGroups[stage] = 4;
  saved.completedGroups[5] = 4;
  EnterStageAs(game, saved, 151, 454);  // America
  if (HasFatalFailure()) return;
  game.MoveMouseTo(400, 120);
  EXPECT_GT(Count(Look(game, "d1-level-selection"), kCrestOverSlot1, CrestRed), 600)
      << "the crest is not over the finale, alone in the last group";

  ClickAt(game, 726, 562);  // PLAY
  ASSERT_TRUE(WaitForLine(game, "NL: Lvl_America_Finale.lvl\n")) << game.Log();
  const std::optional<Image> held = game_run::WaitForHeldBall(game);
  ASSERT_TRUE(held) << "the paddle never showed the ball it holds\n" << game.Log();
  game.Keep(*held, kShots, "d2-finale");
  game.Click();
  ASSERT_TRUE(WaitForForm(game, "Frm_GameComplite.frm", 1, 90s)) << game.Log();
  std::this_thread::sleep_for(3s);
  const Image complete = Look(game, "d3-game-complete");
  EXPECT_GT(Count(complete, kGameCompletePlateRim, ResultGold), 600) << "no game-complete plate";
  EXPECT_GT(Count(complete, kGameCompleteCaption, MenuGold), 300) << "no caption on the plate";
  EXPECT_GT(Count(complete, kBesideTheGameCompletePlate, StarLight), 300) << "no stars over the fade";
  ClickAt(game, 347, 538);  // NEXT
  ASSERT_TRUE(WaitForForm(game, "Frm_MianForm.frm", 2)) << game.Log();
  ExpectHallOfFameWithTheRun(game, "d4-hall-of-fame");
  ExpectCleanEnd(game);

  const SaveContents save = Save(game);
  ASSERT_EQ(save.state, SaveImageState::kRead);
  const PlayerProfile* player = ProfileNamed(save, "Crowned");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->gameCompleted, 1) << "the game is not saved as won";
  EXPECT_STREQ(save.hallOfFame[0].playerName, "Crowned");
  EXPECT_STREQ(save.hallOfFame[0].stageText, "WINNER") << "the row does not read the winner's text";
  EXPECT_EQ(save.hallOfFame[0].levelNumber, 122) << "the row is not of the game won";
}

}  // namespace
