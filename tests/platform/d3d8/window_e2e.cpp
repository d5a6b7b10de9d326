// The game window as a person sees it: the probe draws the window pattern through the
// Direct3D layer under an X server of our own whose screen is not 4:3, and a screenshot
// of the whole screen is checked pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"
#include "platform/d3d8/window_pattern.h"

namespace d3d8_test {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRootWhite = 0xFFFFFFFF;

int Channel(uint32_t color, int c) { return static_cast<int>((color >> (8 * c)) & 0xFF); }

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()) << "Xvfb does not start"; }

  // Runs the probe with its arguments, takes a screenshot once it has presented, and
  // expects it to shut down cleanly (a sanitizer report fails its exit status).
  Image ShotOfProbe(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {ZR_WINDOW_PROBE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess probe;
    if (!probe.Start(command, server_.ClientEnvironment())) {
      ADD_FAILURE() << "the probe does not start";
      return {};
    }
    const auto line = probe.ReadLine(20s);
    EXPECT_EQ(line.value_or("(nothing)"), "ready");
    Image shot = line ? server_.Screenshot() : Image{};
    probe.Signal(SIGTERM);
    EXPECT_EQ(probe.Wait(), 0);
    EXPECT_EQ(shot.width, kScreenWidth);
    EXPECT_EQ(shot.height, kScreenHeight);
    return shot;
  }

  XServer server_{kScreenWidth, kScreenHeight};
};

// The channel values (red, green, blue) a screen pixel may take, each within 1.
struct ColourRange {
  std::array<int, 3> low = {255, 255, 255};
  std::array<int, 3> high = {0, 0, 0};
};

ColourRange RangeOf(std::initializer_list<uint32_t> colours) {
  ColourRange range;
  for (const uint32_t colour : colours) {
    for (int c = 0; c < 3; ++c) {
      range.low[c] = std::min(range.low[c], Channel(colour, 2 - c));
      range.high[c] = std::max(range.high[c], Channel(colour, 2 - c));
    }
  }
  return range;
}

bool Within(uint32_t colour, const ColourRange& range) {
  for (int c = 0; c < 3; ++c) {
    const int value = Channel(colour, 2 - c);
    if (value < range.low[c] - 1 || value > range.high[c] + 1) return false;
  }
  return true;
}

// Every pixel of the screen against what it may be; the first few misses are listed.
template <typename Expected>
void ExpectScreen(const Image& shot, Expected expected) {
  ASSERT_FALSE(shot.pixels.empty());
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const ColourRange range = expected(x, y);
      if (Within(shot.At(x, y), range)) continue;
      if (wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shot.At(x, y)
                      << ", expected red " << std::dec << range.low[0] << ".." << range.high[0]
                      << " green " << range.low[1] << ".." << range.high[1] << " blue "
                      << range.low[2] << ".." << range.high[2];
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels differ";
}

// The 800 x 600 pattern unscaled in the middle of the white screen, every pixel exact.
template <typename Shown>
void ExpectWindowedPattern(const Image& shot, Shown shown) {
  using window_pattern::kHeight;
  using window_pattern::kWidth;
  const int left = (kScreenWidth - kWidth) / 2;
  const int top = (kScreenHeight - kHeight) / 2;
  ExpectScreen(shot, [&](int x, int y) {
    const bool inside = x >= left && x < left + kWidth && y >= top && y < top + kHeight;
    return RangeOf({inside ? shown(window_pattern::PixelAt(x - left, y - top)) : kRootWhite});
  });
}

uint32_t AsDrawn(D3DCOLOR colour) { return colour; }
uint32_t AsInverted(D3DCOLOR colour) { return window_pattern::Inverted(colour); }

TEST_F(RealWindowTest, WindowedShowsThePatternUnscaledAndCentred) {
  ExpectWindowedPattern(ShotOfProbe({"windowed"}), AsDrawn);
}

TEST_F(RealWindowTest, GammaRampShowsInTheWindow) {
  ExpectWindowedPattern(ShotOfProbe({"windowed", "--inverted-gamma"}), AsInverted);
}

TEST_F(RealWindowTest, LeavingFullScreenByResetRestoresTheWindow) {
  ExpectWindowedPattern(ShotOfProbe({"fullscreen-then-windowed"}), AsDrawn);
}

// Full screen: the pattern scaled to the screen's height (800 x 600 becomes 960 x 720),
// centred between black bars. A pixel of the image must lie within the colours of the
// pattern pixels that a bilinear sample at its centre blends, so any error of scale,
// offset or orientation shows while nearest and linear filtering both pass.
TEST_F(RealWindowTest, FullScreenScalesToTheHeightBetweenBlackBars) {
  using window_pattern::kHeight;
  using window_pattern::kWidth;
  const double scale = static_cast<double>(kScreenHeight) / kHeight;
  const int shownWidth = kWidth * kScreenHeight / kHeight;
  const int left = (kScreenWidth - shownWidth) / 2;
  ExpectScreen(ShotOfProbe({"fullscreen"}), [&](int x, int y) {
    if (x < left || x >= left + shownWidth) return RangeOf({kBlack});
    // The first of the two texels the sample blends; clamping at the edges.
    const auto first = [scale](int screen) {
      return static_cast<int>(std::floor((screen + 0.5) / scale - 0.5));
    };
    const auto clampTo = [](int texel, int size) { return std::clamp(texel, 0, size - 1); };
    const int u = first(x - left);
    const int v = first(y);
    const int x0 = clampTo(u, kWidth), x1 = clampTo(u + 1, kWidth);
    const int y0 = clampTo(v, kHeight), y1 = clampTo(v + 1, kHeight);
    return RangeOf({window_pattern::PixelAt(x0, y0), window_pattern::PixelAt(x1, y0),
                    window_pattern::PixelAt(x0, y1), window_pattern::PixelAt(x1, y1)});
  });
}

}  // namespace
}  // namespace d3d8_test
