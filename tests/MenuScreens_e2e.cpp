// The menus as a person first meets them: the real program under an X server of our own,
// started with no save. It asks for a name over the main menu; the typed name becomes the
// player the menu greets; the players screen lists it; the options menu leads to the help
// pages, turned to the last; the exit dialog ends the program. A second start of the same
// folder greets the player at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "GameUnderX.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Count;
using game_run::ExpectPlate;
using game_run::Game;
using game_run::Green;
using game_run::Red;
using game_run::Rect;

constexpr char kShots[] = "menu-screens-shots";

// Where the demo forms stand on the screen.
constexpr Rect kDialog{175, 150, 450, 300};
constexpr Rect kPlayers{150, 70, 500, 460};
constexpr Rect kHelp{150, 150, 500, 300};
constexpr Rect kGreeting{200, 538, 400, 36};

bool Bright(uint32_t p) { return Red(p) + Green(p) + Blue(p) > 600; }

using MenuScreens = game_run::MenuTest;

TEST_F(MenuScreens, AFirstStartTakesANameShowsTheHelpPagesLeavesAndIsRemembered) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForForm(game, "Frm_NewRename.frm")) << game.Log();
  Image shot = SettledOnPlate(game, kDialog);
  game.Keep(shot, kShots, "1-name");
  ExpectPlate(shot, kDialog, "the name dialog");
  EXPECT_EQ(Count(shot, kGreeting, game_run::MenuGold), 0) << "a greeting before there is a player";

  game.Type("Ada");
  shot = Settled(game);
  game.Keep(shot, kShots, "2-typed");
  EXPECT_GT(Count(shot, {240, 240, 200, 40}, Bright), 100) << "the typed name does not show";
  game.Key("Return");
  shot = Settled(game);
  game.Keep(shot, kShots, "3-menu");
  EXPECT_GT(Count(shot, kGreeting, game_run::MenuGold), 200) << "the menu does not greet the player";

  ClickAt(game, 400, 277);  // PLAYERS
  ASSERT_TRUE(WaitForForm(game, "Frm_Profile.frm")) << game.Log();
  shot = Settled(game);
  game.Keep(shot, kShots, "4-players");
  ExpectPlate(shot, kPlayers, "the players screen");
  EXPECT_GT(Count(shot, {200, 172, 400, 24}, Bright), 100) << "the player is not listed";
  ClickAt(game, 557, 481);  // OK
  Settled(game);

  ClickAt(game, 400, 345);  // OPTIONS
  ASSERT_TRUE(WaitForForm(game, "Frm_PredMenu.frm")) << game.Log();
  ExpectPlate(Settled(game), kDialog, "the options menu");
  ClickAt(game, 490, 270);  // HELP
  for (int page = 1; page <= 6; ++page) {
    const std::string form = "Frm_Help_Page_" + std::to_string(page) + ".frm";
    ASSERT_TRUE(WaitForForm(game, form)) << game.Log();
    shot = Settled(game);
    game.Keep(shot, kShots, "5-help-" + std::to_string(page));
    ExpectPlate(shot, kHelp, form.c_str());
    ClickAt(game, 410, 396);  // NEXT, which closes the last page
  }
  ClickAt(game, 490, 338);  // BACK, out of the options menu

  ClickAt(game, 400, 481);  // EXIT
  ASSERT_TRUE(WaitForForm(game, "Frm_Exit.frm")) << game.Log();
  shot = Settled(game);
  game.Keep(shot, kShots, "6-exit");
  ExpectPlate(shot, kDialog, "the exit dialog");
  ClickAt(game, 310, 393);  // YES
  EXPECT_EQ(game.WaitForEnd(60s), kExitNormal) << game.Log();
  EXPECT_NE(game.Log().find("INFO: Exit from application\n"), std::string::npos);

  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForForm(game, "Frm_MianForm.frm", 2)) << game.Log();
  shot = SettledUntil(game, [](const Image& seen) { return Count(seen, kGreeting, game_run::MenuGold) > 200; });
  game.Keep(shot, kShots, "7-second-start");
  EXPECT_GT(Count(shot, kGreeting, game_run::MenuGold), 200) << "the second start does not greet the player";
  EXPECT_EQ(game.LogCount("CF: Frm_NewRename.frm\n"), 1u) << "the second start asks for a name again";
  EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
  EXPECT_EQ(game_run::ErrorLines(game.Log()), std::vector<std::string>{}) << game.Log();
}

}  // namespace
