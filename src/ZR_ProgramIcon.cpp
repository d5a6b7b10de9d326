/*
 * Draws the icon's pixels on the first request and hands out a pointer to that one static copy.
 */
#include "ZR_ProgramIcon.h"

namespace {

constexpr int kSize = 32;
constexpr std::uint32_t kBall = 0xFFE8B84Au;    // gold
constexpr std::uint32_t kPaddle = 0xFF2E5C9Au;  // lapis
constexpr std::uint32_t kClear = 0x00000000u;

// A ball over the paddle, drawn once.
ICON DrawGameIcon() {
  ICON icon{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, kClear)};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Doubled coordinates put the centre between pixels: columns 15 and 16 give -1 and 1, so the
      // ball is symmetric, with a radius of 9 pixels.
      const int dx = 2 * x + 1 - 32;
      const int dy = 2 * y + 1 - 24;
      std::uint32_t& pixel = icon.pixels[static_cast<std::size_t>(y * kSize + x)];
      if (dx * dx + dy * dy <= 18 * 18) pixel = kBall;
      if (y >= 24 && y <= 28 && x >= 3 && x <= 28) pixel = kPaddle;
    }
  }
  return icon;
}

}  // namespace

HICON LoadProgramIcon(int id) {
  static const ICON gameIcon = DrawGameIcon();
  return id == kProgramIconId ? &gameIcon : nullptr;
}
