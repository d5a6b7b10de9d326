// A level of play as a person plays it under an X server of the test's own (GameUnderX.h):
// the ball, the paddle and the result screens found on screenshots, and the hand on the
// mouse that steers the paddle.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>

#include "GameUnderX.h"

namespace game_run {

using d3d8_test::Image;

// The game draws its 800 x 600 screen over the whole of the X server's.
constexpr int kScreenWidth = 800;
// Below the HUD line; the paddle's bar stands in the band at the bottom.
constexpr int kFieldTop = 45;
constexpr int kPaddleBandTop = 500;

struct Spot {
  double x = 0;
  double y = 0;
};

// The centre of the pixels that pass the test within the rows; none below the least count.
template <typename Test>
inline std::optional<Spot> Find(const Image& shot, int top, int bottom, int least, Test test) {
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = top; y < bottom && y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!test(shot.At(x, y))) continue;
      sx += x;
      sy += y;
      ++count;
    }
  }
  if (count < least) return std::nullopt;
  return Spot{sx / count, sy / count};
}

// The ball is the one round white thing on the field: the pixels whose whole neighbourhood
// is white, which the thin strokes of the white captions never are.
inline std::optional<Spot> FindBall(const Image& shot) {
  const auto white = [&](int x, int y) {
    const uint32_t p = shot.At(x, y);
    return Red(p) > 235 && Green(p) > 235 && Blue(p) > 235;
  };
  constexpr int kCore = 3;
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = kFieldTop + kCore; y < shot.height - kCore; ++y) {
    for (int x = kCore; x < shot.width - kCore; ++x) {
      bool core = true;
      for (int dy = -kCore; core && dy <= kCore; ++dy) {
        for (int dx = -kCore; core && dx <= kCore; ++dx) core = white(x + dx, y + dy);
      }
      if (!core) continue;
      sx += x;
      sy += y;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return Spot{sx / count, sy / count};
}

// The paddle's bar and gems are the only green-blue on the field.
inline std::optional<Spot> FindPaddle(const Image& shot) {
  return Find(shot, kPaddleBandTop, shot.height, 40,
              [](uint32_t p) { return Green(p) > Red(p) + 25 && Green(p) > Blue(p) + 10; });
}

// The hand brings the paddle's centre under the spot, on the screen: the paddle follows
// the mouse's motion, half a field unit a step.
inline void Steer(const Game& game, const Spot& paddle, double targetX) {
  const int dx = static_cast<int>(std::lround((targetX - paddle.x) * 0.35));
  if (dx != 0) game.MoveMouse(dx);
}

inline bool Near(const Spot& a, const Spot& b, double distance) {
  return std::abs(a.x - b.x) <= distance && std::abs(a.y - b.y) <= distance;
}

// The ball held on the paddle, seen twice at one place once the intro's camera has come to
// rest; none in time.
inline std::optional<Image> WaitForHeldBall(const Game& game) {
  std::optional<Spot> before;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(300))) {
    Image shot = game.Shot();
    if (shot.width != kScreenWidth) continue;
    const std::optional<Spot> ball = FindBall(shot);
    const std::optional<Spot> paddle = FindPaddle(shot);
    const bool held = ball && paddle && ball->y > kPaddleBandTop - 40 && std::abs(ball->x - paddle->x) < 60;
    if (held && before && Near(*ball, *before, 2)) return shot;
    before = held ? ball : std::nullopt;
  }
  return std::nullopt;
}


inline bool ResultGold(uint32_t p) { return Red(p) > 150 && Green(p) > 90 && Red(p) > Blue(p) + 60; }
inline bool BonusGreen(uint32_t p) { return Green(p) > 180 && Red(p) < 120 && Blue(p) < 120; }
inline bool White(uint32_t p) { return Red(p) > 235 && Green(p) > 235 && Blue(p) > 235; }

// The result plates' gold rims, down their left edges (data/forms/*.txt).
constexpr Rect kLevelPlateRim{20, 90, 8, 360};
constexpr Rect kGameOverPlateRim{58, 140, 8, 220};
constexpr Rect kHallOfFameRim{98, 80, 8, 440};
// The level-complete plate's bonus line, and the hall of fame's first row.
constexpr Rect kBonusLine{56, 246, 360, 28};
constexpr Rect kFirstRow{140, 140, 520, 28};


// One look and one move of a hand that wants the ball lost: the paddle taken to the other
// side of the field from the ball, and a ball held on it sent off once it stands far to a
// side, away from what stands straight ahead of the paddle's start.
inline void PlayAwayFromTheBall(const Game& game) {
  const Image shot = game.Shot();
  if (shot.width != kScreenWidth) return;
  const std::optional<Spot> ball = FindBall(shot);
  const std::optional<Spot> paddle = FindPaddle(shot);
  if (!ball || !paddle) return;
  Steer(game, *paddle, ball->x < kScreenWidth / 2 ? kScreenWidth - 60 : 60);
  const bool held = ball->y > kPaddleBandTop - 40 && std::abs(ball->x - paddle->x) < 60;
  if (held && std::abs(paddle->x - kScreenWidth / 2) > 150) game.Click();
}

}  // namespace game_run
