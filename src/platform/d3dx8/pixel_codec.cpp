// Every format is described by its pixel size and four channel masks; conversion scales
// each channel between 8 bits and the mask's width.
#include "platform/d3dx8/pixel_codec.h"

#include <bit>

namespace d3dx8 {
namespace {

// Converts rows of pixels between 32-bit ARGB words and packed formats, driven by one table of
// channel masks. Both row functions look the format up once, then treat each pixel as a
// little-endian integer of the format's byte count, with Pack and Unpack scaling the channels. A
// format outside the table has size 0, and its rows are left untouched.
struct Layout {
  D3DFORMAT format;
  size_t bytes;
  uint32_t alpha, red, green, blue;
};

constexpr Layout kLayouts[] = {
    {D3DFMT_R8G8B8, 3, 0, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_A8R8G8B8, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_X8R8G8B8, 4, 0, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_R5G6B5, 2, 0, 0xF800, 0x07E0, 0x001F},
    {D3DFMT_X1R5G5B5, 2, 0, 0x7C00, 0x03E0, 0x001F},
    {D3DFMT_A1R5G5B5, 2, 0x8000, 0x7C00, 0x03E0, 0x001F},
    {D3DFMT_A4R4G4B4, 2, 0xF000, 0x0F00, 0x00F0, 0x000F},
    {D3DFMT_A8R3G3B2, 2, 0xFF00, 0xE0, 0x1C, 0x03},
    {D3DFMT_X4R4G4B4, 2, 0, 0x0F00, 0x00F0, 0x000F},
};

const Layout* Find(D3DFORMAT format) {
  for (const Layout& layout : kLayouts) {
    if (layout.format == format) return &layout;
  }
  return nullptr;
}

uint32_t Pack(uint32_t value8, uint32_t mask) {
  // A format without this channel has to leave here: countr_zero(0) is 32, and shifting a 32-bit
  // value by 32 is undefined.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t maximum = mask >> shift;
  // Adding 127 rounds to the nearest step. With mask 0xF800 the maximum is 31, so 128 becomes
  // (3968 + 127) / 255 = 16, stored as 0x8000.
  return ((value8 * maximum + 127) / 255) << shift;
}

uint32_t Unpack(uint32_t pixel, uint32_t mask, uint32_t absent) {
  if (mask == 0) return absent;
  int shift = std::countr_zero(mask);
  uint32_t maximum = mask >> shift;
  // The full channel value comes back as exactly 255. A 5-bit 16 gives (4080 + 15) / 31 = 132, so
  // a trip through a narrow format can change a value.
  return (((pixel & mask) >> shift) * 255 + maximum / 2) / maximum;
}

}  // namespace

size_t BytesPerPixel(D3DFORMAT format) {
  const Layout* layout = Find(format);
  return layout ? layout->bytes : 0;
}

void EncodeRow(const uint32_t* argb, size_t count, D3DFORMAT format, uint8_t* row) {
  const Layout* layout = Find(format);
  if (!layout) return;
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = argb[i];
    uint32_t pixel = Pack(c >> 24, layout->alpha) | Pack(c >> 16 & 255, layout->red) |
                     Pack(c >> 8 & 255, layout->green) | Pack(c & 255, layout->blue);
    for (size_t b = 0; b < layout->bytes; ++b) row[i * layout->bytes + b] = uint8_t(pixel >> (8 * b));
  }
}

void DecodeRow(const uint8_t* row, size_t count, D3DFORMAT format, uint32_t* argb) {
  const Layout* layout = Find(format);
  if (!layout) return;
  for (size_t i = 0; i < count; ++i) {
    uint32_t pixel = 0;
    for (size_t b = 0; b < layout->bytes; ++b) pixel |= uint32_t(row[i * layout->bytes + b]) << (8 * b);
    argb[i] = Unpack(pixel, layout->alpha, 255) << 24 | Unpack(pixel, layout->red, 0) << 16 |
              Unpack(pixel, layout->green, 0) << 8 | Unpack(pixel, layout->blue, 0);
  }
}

}  // namespace d3dx8
