// Where a colour lies in a back buffer read back after drawing: its pixel count and the
// smallest rectangle that holds it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace controls {

inline constexpr int kScreenWidth = 800;

struct Drawn {
  int count = 0;
  int left = kScreenWidth, top = 1 << 20, right = -1, bottom = -1;  // right and bottom inclusive
};

inline Drawn Find(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb) {
  Drawn drawn;
  for (std::size_t index = 0; index < pixels.size(); ++index) {
    if ((pixels[index] & 0xFFFFFFu) != rgb) continue;
    const int x = static_cast<int>(index % kScreenWidth), y = static_cast<int>(index / kScreenWidth);
    ++drawn.count;
    drawn.left = std::min(drawn.left, x);
    drawn.right = std::max(drawn.right, x);
    drawn.top = std::min(drawn.top, y);
    drawn.bottom = std::max(drawn.bottom, y);
  }
  return drawn;
}

}  // namespace controls
