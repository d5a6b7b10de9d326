// PNG files through libpng's simplified reader, straight into B, G, R, A bytes, which
// are the little-endian layout of A8R8G8B8 words.
#include <png.h>

#include "platform/d3dx8/image_decoders.h"

namespace d3dx8 {
namespace {

// Deflate codes at most 258 bytes in two bits, so no file inflates to more than 1032 times
// its size.
constexpr uint64_t kMaxInflation = 1032;

// The bytes of pixels the header declares, read from the header chunk that libpng has checked
// to come first: bit depth at byte 24, colour type at byte 25.
uint64_t DeclaredPixelBytes(const uint8_t* data, const png_image& png) {
  constexpr uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const uint8_t depth = data[24], colourType = data[25];
  const uint64_t channels = colourType < 7 ? kChannels[colourType] : 0;
  return (uint64_t(png.width) * png.height * depth * channels + 7) / 8;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image* out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return false;
  bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide ||
      DeclaredPixelBytes(data, png) > kMaxInflation * size) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_BGRA;
  out->width = png.width;
  out->height = png.height;
  out->pixels.resize(size_t(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, out->pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  out->sourceFormat = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
  return true;
}

}  // namespace d3dx8
