// Separable resampling in float per channel: a horizontal pass, then a vertical pass.
#include "platform/d3dx8/image_filter.h"

#include "platform/d3dx8/d3dx8.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace d3dx8 {
namespace {

using Pixel = std::array<float, 4>;  // a, r, g, b

Pixel Unpack(uint32_t c) { return {float(c >> 24), float(c >> 16 & 255), float(c >> 8 & 255), float(c & 255)}; }

// Builds the word from the top byte down in a, r, g, b order, the reverse of Unpack. Each channel
// is rounded to the nearest integer and clamped, so 254.6 becomes 255 and a sum drifting just past
// 255 cannot spill into its neighbour.
uint32_t Pack(const Pixel& p) {
  uint32_t result = 0;
  for (float channel : p) {
    result = result << 8 | uint32_t(std::clamp(std::lround(channel), 0L, 255L));
  }
  return result;
}

struct Tap {
  uint32_t index;
  float weight;
};

// The source taps and normalised weights of each destination position along one axis.
std::vector<std::vector<Tap>> Taps(uint32_t sourceSize, uint32_t destinationSize, Filter filter) {
  std::vector<std::vector<Tap>> taps(destinationSize);
  float scale = float(sourceSize) / float(destinationSize);
  // Shrinking widens the triangle so that no source pixel falls between two tents; the other
  // filters keep a reach of one pixel.
  float radius = filter == Filter::Triangle ? std::max(1.0f, scale) : 1.0f;
  for (uint32_t d = 0; d < destinationSize; ++d) {
    // Pixel centres sit at half positions. Shrinking 8 to 4 gives scale 2, so destination 0 is
    // centred at 0.5 in the source. Linear then weighs pixels 0 and 1 at 0.5 each, while Triangle,
    // with radius 2, weighs pixels 0, 1 and 2 at 0.75, 0.75 and 0.25 before normalising.
    float centre = (float(d) + 0.5f) * scale - 0.5f;
    if (filter == Filter::Point) {
      uint32_t nearest = std::min(uint32_t((float(d) + 0.5f) * scale), sourceSize - 1);
      taps[d].push_back({nearest, 1.0f});
      continue;
    }
    int first = int(std::floor(centre - radius)), last = int(std::ceil(centre + radius));
    float total = 0.0f;
    for (int s = std::max(first, 0); s <= std::min(last, int(sourceSize) - 1); ++s) {
      float weight = 1.0f - std::fabs(float(s) - centre) / radius;
      if (weight <= 0.0f) continue;
      taps[d].push_back({uint32_t(s), weight});
      total += weight;
    }
    if (taps[d].empty()) {
      taps[d].push_back({uint32_t(std::clamp(std::lround(centre), 0L, long(sourceSize) - 1)), 1.0f});
      total = 1.0f;
    }
    // Taps beyond the picture's edge were dropped, so the remaining weights can add up to less
    // than 1; dividing by their total keeps the borders from darkening.
    for (Tap& tap : taps[d]) tap.weight /= total;
  }
  return taps;
}

Image CopyOverlap(const Image& source, uint32_t width, uint32_t height) {
  Image result{width, height, std::vector<uint32_t>(size_t(width) * height, 0), source.sourceFormat,
               source.fileFormat};
  for (uint32_t y = 0; y < std::min(height, source.height); ++y) {
    for (uint32_t x = 0; x < std::min(width, source.width); ++x) result.At(x, y) = source.At(x, y);
  }
  return result;
}

}  // namespace

bool FilterFromFlags(uint32_t flags, Filter whenDefault, Filter* out) {
  // Compared as a whole, before the mask below strips the high bits.
  if (flags == D3DX_DEFAULT) {
    *out = whenDefault;
    return true;
  }
  switch (flags & 0xFF) {
    case D3DX_FILTER_NONE: *out = Filter::None; return true;
    case D3DX_FILTER_POINT: *out = Filter::Point; return true;
    case D3DX_FILTER_LINEAR:
    case D3DX_FILTER_BOX: *out = Filter::Linear; return true;
    case D3DX_FILTER_TRIANGLE: *out = Filter::Triangle; return true;
    default: return false;
  }
}

uint32_t RoundUpToPowerOfTwo(uint32_t n) {
  // The loop stops at 0x80000000 because another shift would give 0 and never end; a larger n
  // therefore gets 0x80000000 back.
  uint32_t power = 1;
  while (power < n && power < 0x80000000u) power <<= 1;
  return power;
}

// The comparison covers all 32 bits, so the key must match the alpha too.
void ApplyColorKey(Image& image, uint32_t key) {
  if (key == 0) return;
  for (uint32_t& pixel : image.pixels) {
    if (pixel == key) pixel = 0;
  }
}

Image Resample(const Image& source, uint32_t width, uint32_t height, Filter filter) {
  if (filter == Filter::None || (width == source.width && height == source.height)) {
    return CopyOverlap(source, width, height);
  }
  auto columns = Taps(source.width, width, filter);
  auto rows = Taps(source.height, height, filter);
  // New width but old height. It stays in float, so rounding happens once, in the final Pack.
  std::vector<Pixel> across(size_t(width) * source.height);
  for (uint32_t y = 0; y < source.height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Pixel sum{};
      for (const Tap& tap : columns[x]) {
        Pixel p = Unpack(source.At(tap.index, y));
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
      }
      across[size_t(y) * width + x] = sum;
    }
  }
  Image result{width, height, std::vector<uint32_t>(size_t(width) * height), source.sourceFormat,
               source.fileFormat};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Pixel sum{};
      for (const Tap& tap : rows[y]) {
        const Pixel& p = across[size_t(tap.index) * width + x];
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
      }
      result.At(x, y) = Pack(sum);
    }
  }
  return result;
}

}  // namespace d3dx8
