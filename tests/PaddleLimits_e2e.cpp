// The paddle pushed to either limit of its line on the first level, under Xvfb: its ends reach
// beyond the side walls' inner faces there, and the walls' slots at the paddle's line show
// them lying in the wall instead of swallowing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameUnderX.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Game;
using game_run::Green;
using game_run::Red;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The band of the screen the paddle's line crosses once the intro's camera has come to rest.
constexpr int kBandTop = 500;
constexpr int kBandBottom = 600;
constexpr char kShots[] = "paddle-shots";

// The paddle's bar and gems are the only green-blue at the bottom of the field.
bool BarTeal(uint32_t p) { return Green(p) > Red(p) + 25 && Green(p) > Blue(p) + 10; }
// The gold of the paddle's ends, which the sandstone walls and floor never are.
bool EndGold(uint32_t p) { return Red(p) > 150 && Green(p) > 100 && Blue(p) < 90 && Red(p) - Blue(p) > 110; }

struct Span {
  int left = kWidth, right = -1;
};

// Where the bar runs across the band; empty when it is not there.
Span Bar(const Image& shot) {
  Span span;
  for (int y = kBandTop; y < kBandBottom; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!BarTeal(shot.At(x, y))) continue;
      span.left = std::min(span.left, x);
      span.right = std::max(span.right, x);
    }
  }
  return span;
}

// The end's gold beside the bar, between the columns.
int GoldBetween(const Image& shot, int from, int to) {
  int count = 0;
  for (int y = kBandTop; y < kBandBottom; ++y) {
    for (int x = std::max(from, 0); x < std::min(to, shot.width); ++x) count += EndGold(shot.At(x, y));
  }
  return count;
}

// The screen once the bar stands where it stood a moment before; none in time.
std::optional<Image> WhenTheBarStands(const Game& game) {
  std::optional<Span> before;
  for (auto deadline = Clock::now() + 60s; Clock::now() < deadline; std::this_thread::sleep_for(300ms)) {
    Image shot = game.Shot();
    if (shot.width != kWidth || shot.height != kHeight) continue;
    const Span bar = Bar(shot);
    if (bar.right < 0) {
      before.reset();
      continue;
    }
    if (before && before->left == bar.left && before->right == bar.right) return shot;
    before = bar;
  }
  return std::nullopt;
}

// On an 800 x 600 X server of its own; skipped without Xvfb or xdotool.
using PaddleLimits = game_run::MenuTest;

TEST_F(PaddleLimits, AtEitherLimitTheEndsOfThePaddleLieInTheSideWallsSlots) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_Egypt_01.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_01.lvl\n", 60s)) << game.Log();
  ASSERT_TRUE(WhenTheBarStands(game)) << "the paddle never came to rest in view\n" << game.Log();

  // Far more motion than the line is long, in small steps over many frames: the paddle
  // stops at its limit.
  const auto push = [&](int dx) {
    for (int i = 0; i < 10; ++i) {
      game.MoveMouse(dx);
      std::this_thread::sleep_for(40ms);
    }
    return WhenTheBarStands(game);
  };
  const std::optional<Image> left = push(-70);
  ASSERT_TRUE(left);
  game.Keep(*left, kShots, "left-limit");
  const Span leftBar = Bar(*left);
  EXPECT_GT(GoldBetween(*left, 0, leftBar.left), 200) << "the left end is not seen beyond the bar";

  const std::optional<Image> right = push(70);
  ASSERT_TRUE(right);
  game.Keep(*right, kShots, "right-limit");
  const Span rightBar = Bar(*right);
  EXPECT_GT(rightBar.left, leftBar.left) << "the paddle did not move to the right";
  EXPECT_GT(GoldBetween(*right, rightBar.right + 1, kWidth), 200) << "the right end is not seen beyond the bar";

  EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
  EXPECT_EQ(game_run::ErrorLines(game.Log()), std::vector<std::string>{}) << game.Log();
}

}  // namespace
