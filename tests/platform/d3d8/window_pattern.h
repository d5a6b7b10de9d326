// The image the window probe draws and the window test looks for: a 1-pixel border
// around four quadrants of distinct colours, so that scale, position, orientation and
// the pixel-centre rule all show in a screenshot.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace window_pattern {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

constexpr D3DCOLOR kBorder = 0xFFFFE000;
constexpr D3DCOLOR kTopLeft = 0xFFC02020;
constexpr D3DCOLOR kTopRight = 0xFF20C040;
constexpr D3DCOLOR kBottomLeft = 0xFF2040C0;
constexpr D3DCOLOR kBottomRight = 0xFFA0A0A0;

// The colour of pixel (x, y) of the image, row 0 at the top.
constexpr D3DCOLOR PixelAt(int x, int y) {
  if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) return kBorder;
  const bool left = x < kWidth / 2;
  if (y < kHeight / 2) return left ? kTopLeft : kTopRight;
  return left ? kBottomLeft : kBottomRight;
}

// What an inverting gamma ramp makes of a colour.
constexpr D3DCOLOR Inverted(D3DCOLOR color) { return color ^ 0x00FFFFFFu; }

}  // namespace window_pattern
