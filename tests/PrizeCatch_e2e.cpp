// Prizes caught on the tests' own levels (tests/fixtures/play), where they come down to the
// paddle where it stands: nobody has to chase them, so every run catches them. A caught gun
// prize shows its HUD frame with its icon and arms the paddle, which fires while the mouse
// button is held; a caught UFO prize calls the friendly UFOs over the field.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameUnderX.h"
#include "PlayFixtures.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Count;
using game_run::Game;
using game_run::Green;
using game_run::Red;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The field below the HUD line and above the paddle's band, and in it the paddle's lane,
// which the shots fly up and the bricks leave free.
constexpr game_run::Rect kField{0, 45, 800, 445};
constexpr game_run::Rect kLane{380, 45, 40, 445};
// The centre of the first HUD frame's plate once it has slid in.
constexpr int kPlateX = 760;
constexpr int kPlateY = 50;
// Where the screenshots are kept for a person to look at.
constexpr char kShots[] = "prize-shots";

// The gun's shots and their sparks, pale yellow; the gold bricks shine so too, beside the lane.
bool ShotYellow(uint32_t p) { return Red(p) > 220 && Green(p) > 200 && Blue(p) < 200 && Red(p) - Blue(p) > 50; }
// The red and the green saucer; the UFO prizes are light blue.
bool SaucerRed(uint32_t p) { return Red(p) > Green(p) + 80 && Red(p) > Blue(p) + 80; }
bool SaucerGreen(uint32_t p) { return Green(p) > Red(p) + 50 && Green(p) > Blue(p) + 30; }

// The gun prize's red ball spinning on the plate: much of the plate's middle is red, which
// neither the plate, the sand nor the glyph is.
bool GunIconOnThePlate(const Image& shot) {
  int red = 0, all = 0;
  for (int y = kPlateY - 20; y <= kPlateY + 20; ++y) {
    for (int x = kPlateX - 20; x <= kPlateX + 20; ++x) {
      const uint32_t p = shot.At(x, y);
      red += Red(p) > 150 && Green(p) < 100 && Blue(p) < 100;
      ++all;
    }
  }
  return red * 3 > all;
}

// A screenshot of the whole screen that passes the test within the time; none otherwise.
template <typename Test>
std::optional<Image> WaitForShot(const Game& game, std::chrono::seconds timeout, Test test) {
  for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
    Image shot = game.Shot();
    if (shot.width == kWidth && shot.height == kHeight && test(shot)) return shot;
  }
  return std::nullopt;
}

// On an 800 x 600 X server of its own; skipped without Xvfb or xdotool.
class PrizeCatch : public game_run::MenuTest {
 protected:
  void Start(Game& game, const std::string& level) {
    game_run::PackWithPlayFixtures(game.Folder());
    ASSERT_TRUE(game.Start(level));
    ASSERT_TRUE(game.WaitForLog("NL: " + level + "\n", 60s)) << game.Log();
  }

  // The run ended cleanly, with nothing amiss in its log.
  void ExpectCleanEnd(Game& game) {
    EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
    const std::string log = game.Log();
    EXPECT_NE(log.find("END SESSION: "), std::string::npos) << log;
    EXPECT_EQ(game_run::ErrorLines(log), std::vector<std::string>{}) << log;
  }
};

TEST_F(PrizeCatch, ACaughtGunPrizeShowsItsFrameAndArmsThePaddleThatFiresWhileTheButtonIsHeld) {
  Game game(server_);
  ASSERT_NO_FATAL_FAILURE(Start(game, "Lvl_Fixture_GunCatch.lvl"));
  ASSERT_TRUE(game.WaitForLog("TP: 'Ob_prize_weapon_Gun.god'\n", 60s)) << "the paddle caught no gun prize\n"
                                                                         << game.Log();
  const std::optional<Image> armed = WaitForShot(game, 20s, GunIconOnThePlate);
  ASSERT_TRUE(armed) << "the gun's icon did not show on the HUD frame's plate";
  game.Keep(*armed, kShots, "gun-armed");
  EXPECT_EQ(Count(*armed, kLane, ShotYellow), 0) << "shots before the button was pressed";

  // Held, the button fires a shot at least every 350 ms; the shots fly up the lane.
  game.Xdotool({"mousedown", "1"});
  const std::optional<Image> firing =
      WaitForShot(game, 20s, [](const Image& shot) { return Count(shot, kLane, ShotYellow) > 20; });
  game.Xdotool({"mouseup", "1"});
  ASSERT_TRUE(firing) << "no shot flew up the lane\n" << game.Log();
  game.Keep(*firing, kShots, "gun-firing");
  EXPECT_NE(game.Log().find("F: GUN\n"), std::string::npos) << game.Log();
  ExpectCleanEnd(game);
}

TEST_F(PrizeCatch, ACaughtUfoPrizeCallsTheFriendlyUfosOverTheField) {
  Game game(server_);
  ASSERT_NO_FATAL_FAILURE(Start(game, "Lvl_Fixture_UfoCatch.lvl"));
  ASSERT_TRUE(game.WaitForLog("CP: 'Ob_Prieze_Ufo.god'\n", 60s)) << "no UFO prize dropped\n" << game.Log();
  const Image dropped = game.Shot();
  const int redBefore = Count(dropped, kField, SaucerRed);
  const int greenBefore = Count(dropped, kField, SaucerGreen);
  ASSERT_TRUE(game.WaitForLog("TP: 'Ob_Prieze_Ufo.god'\n", 60s)) << "the paddle caught no UFO prize\n" << game.Log();
  // The red, the green and the blue saucer fly in over the field.
  const std::optional<Image> called = WaitForShot(game, 20s, [&](const Image& shot) {
    return Count(shot, kField, SaucerRed) > redBefore + 100 &&
           Count(shot, kField, SaucerGreen) > greenBefore + 100;
  });
  game.Keep(dropped, kShots, "ufo-prizes-dropped");
  ASSERT_TRUE(called) << "no UFO came over the field\n" << game.Log();
  game.Keep(*called, kShots, "ufos-called");
  ExpectCleanEnd(game);
}

}  // namespace
