// A decoded picture in memory, the common form every image file is turned into before it
// becomes a texture, and the decoder of every file format the layer reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d8/adapter.h"
#include "platform/d3d8/d3d8.h"

namespace d3dx8 {

// File formats, numbered as the layer's image-info records report them.
enum class ImageFileFormat : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4, Ppm = 5, Dib = 6 };

// The largest width or height a decoder accepts, the device's largest texture; larger
// claims are refused before any pixel memory is taken.
constexpr uint32_t kMaxImageSide = d3d8::kMaxTextureSide;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  // A8R8G8B8 words (0xAARRGGBB), row by row from the top; width x height of them.
  std::vector<uint32_t> pixels;
  // The Direct3D format that describes the file's own pixels.
  D3DFORMAT sourceFormat = D3DFMT_UNKNOWN;
  ImageFileFormat fileFormat = ImageFileFormat::Bmp;

  uint32_t& At(uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
  uint32_t* Row(uint32_t y) { return &pixels[size_t(y) * width]; }
  const uint32_t* Row(uint32_t y) const { return &pixels[size_t(y) * width]; }
};

// Decodes a whole image file held in memory, telling the format from its first bytes:
// BMP, DIB (a bitmap without its file header), TGA, PPM/PGM, PNG, JPEG or DDS
// (uncompressed, DXT1, DXT3, DXT5). False for unknown, damaged or truncated data, for
// images wider or higher than kMaxImageSide, and for headers declaring more pixels than
// the data after them can hold (refused before any pixel memory is taken); out is then
// left empty.
bool DecodeImage(const uint8_t* data, size_t size, Image* out);

}  // namespace d3dx8
