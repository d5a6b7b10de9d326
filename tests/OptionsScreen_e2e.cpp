// The options screen as a person uses it: the real program under an X server of our own,
// the screen opened from the main menu's options menu, the sound slider moved with its
// left arrow and the level times switched on, applied, the program left and started
// again: the screen opens with the slider and the switch where they were left.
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
using game_run::Game;
using game_run::Green;
using game_run::Red;

constexpr char kShots[] = "options-shots";

// The sound slider's track on the screen (the thumb's middle band, below and above the
// ticks), and the inside of the level times' check box.
constexpr int kTrackLeft = 344, kTrackRight = 604, kThumbTop = 142, kThumbBottom = 152;
constexpr int kTimesBoxLeft = 438, kTimesBoxTop = 382, kTimesBoxSize = 16;

bool ThumbGold(uint32_t p) { return Red(p) > 190 && Green(p) > 130 && Blue(p) < 200; }
bool TickGold(uint32_t p) { return Red(p) > 200 && Green(p) > 150 && Red(p) > Blue(p) + 80; }

// The mean x of the thumb's pixels over the track; -1 without any.
double ThumbMiddle(const Image& shot) {
  double sum = 0;
  int count = 0;
  for (int y = kThumbTop; y < kThumbBottom; ++y) {
    for (int x = kTrackLeft; x < kTrackRight; ++x) {
      if (ThumbGold(shot.At(x, y))) {
        sum += x;
        ++count;
      }
    }
  }
  return count ? sum / count : -1;
}

int TimesTick(const Image& shot) {
  int found = 0;
  for (int y = kTimesBoxTop; y < kTimesBoxTop + kTimesBoxSize; ++y) {
    for (int x = kTimesBoxLeft; x < kTimesBoxLeft + kTimesBoxSize; ++x) found += TickGold(shot.At(x, y));
  }
  return found;
}

class OptionsScreen : public game_run::MenuTest {
 protected:
  // From the main menu through OPTIONS and SETTINGS, the mouse then off the screen's controls.
  void OpenOptions(const Game& game, size_t times) const {
    ClickAt(game, 400, 345);  // OPTIONS
    ASSERT_TRUE(WaitForForm(game, "Frm_PredMenu.frm", times)) << game.Log();
    ClickAt(game, 310, 270);  // SETTINGS
    ASSERT_TRUE(WaitForForm(game, "Frm_Options.frm", times)) << game.Log();
    game.MoveMouseTo(400, 580);
  }
};

TEST_F(OptionsScreen, AMovedSliderAndASwitchAreKeptAfterARestart) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForForm(game, "Frm_NewRename.frm")) << game.Log();
  Settled(game);
  game.Type("Ada");
  game.Key("Return");
  Settled(game);

  OpenOptions(game, 1);
  Image shot = Settled(game);
  game.Keep(shot, kShots, "1-opened");
  const double full = ThumbMiddle(shot);
  EXPECT_NEAR(full, 594, 2) << "the sound at full volume stands at the track's right end";
  EXPECT_LT(TimesTick(shot), 5) << "the level times are off at first";

  game.MoveMouseTo(318, 148);  // the sound's left arrow, six times: -300
  for (int i = 0; i < 6; ++i) Press(game);
  ClickAt(game, 446, 390);  // the level times' check box
  game.MoveMouseTo(400, 580);
  shot = Settled(game);
  game.Keep(shot, kShots, "2-changed");
  const double moved = ThumbMiddle(shot);
  EXPECT_NEAR(moved, full - 240.0 * 300 / 5000, 2) << "six steps of 50 move the thumb by 14.4 pixels";
  EXPECT_GT(TimesTick(shot), 40) << "the level times' box shows no tick";

  ClickAt(game, 400, 494);  // APPLY
  ClickAt(game, 490, 338);  // BACK, out of the options menu
  ClickAt(game, 400, 481);  // EXIT
  ASSERT_TRUE(WaitForForm(game, "Frm_Exit.frm")) << game.Log();
  ClickAt(game, 310, 393);  // YES
  ASSERT_EQ(game.WaitForEnd(60s), kExitNormal) << game.Log();

  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(WaitForForm(game, "Frm_MianForm.frm", 2)) << game.Log();
  Settled(game);
  OpenOptions(game, 2);
  shot = Settled(game);
  game.Keep(shot, kShots, "3-after-restart");
  EXPECT_NEAR(ThumbMiddle(shot), moved, 1) << "the slider is not where it was left";
  EXPECT_GT(TimesTick(shot), 40) << "the level times are not kept";

  ClickAt(game, 580, 494);  // CANCEL
  EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
  EXPECT_EQ(game_run::ErrorLines(game.Log()), std::vector<std::string>{}) << game.Log();
}

}  // namespace
