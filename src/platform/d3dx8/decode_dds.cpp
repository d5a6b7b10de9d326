// DDS files: the top level of a plain 2D texture, uncompressed (any bit masks of 8 to 32
// bits a pixel, RGB or luminance, with or without alpha) or block-compressed DXT1, DXT3
// and DXT5. Mip levels stored in the file are not read: the texture loader makes its own.
#include <bit>

#include "platform/d3dx8/image_decoders.h"

namespace d3dx8 {
namespace {

constexpr size_t kHeaderEnd = 128;  // magic and the 124-byte header
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kAlphaPixels = 0x1, kFourCC = 0x4, kRgb = 0x40, kLuminance = 0x20000;
constexpr uint32_t kCubeOrVolume = 0x200 | 0x200000;

// The fields the decoder uses, in host order. masks holds red, green, blue, alpha; a luminance
// file keeps its grey mask in the first.
struct Header {
  uint32_t height, width, flags, fourCC, bitCount, masks[4], caps2;
};

// Needs the whole 128-byte header, which DecodeDds checks first. h skips the 4-byte magic, and pf
// is the pixel format block at file offset 76.
Header ReadHeader(const uint8_t* data) {
  const uint8_t* h = data + 4;
  const uint8_t* pf = h + 72;
  return {ReadU32(h + 8),
          ReadU32(h + 12),
          ReadU32(pf + 4),
          ReadU32(pf + 8),
          ReadU32(pf + 12),
          {ReadU32(pf + 16), ReadU32(pf + 20), ReadU32(pf + 24), ReadU32(pf + 28)},
          ReadU32(h + 108)};
}

// A masked field scaled to 8 bits; an empty mask reads as `absent`.
uint32_t Channel(uint32_t pixel, uint32_t mask, uint32_t absent) {
  // This return also keeps a zero mask from reaching the division below, where maximum would be 0.
  if (mask == 0) return absent;
  int shift = std::countr_zero(mask);
  uint64_t maximum = uint64_t(mask) >> shift;
  uint64_t value = uint64_t(pixel & mask) >> shift;
  // Adding half the maximum rounds to nearest: 16 in a 5-bit field gives (4080 + 15) / 31 = 132.
  // The sum is 64-bit because a wide mask times 255 overflows 32 bits.
  return uint32_t((value * 255 + maximum / 2) / maximum);
}

// Repeats each field's top bits in its low bits, so 0 stays 0 and a full field becomes 255; green
// 32 becomes 128 | 2 = 130.
uint32_t Expand565(uint16_t c) {
  uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
  return 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Weighted mean of each colour byte, rounded down, with alpha forced opaque: 255 and 0 weighted 2
// to 1 give 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weightA, uint32_t weightB) {
  uint32_t sum = weightA + weightB, result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t channel = ((a >> shift & 255) * weightA + (b >> shift & 255) * weightB) / sum;
    result |= channel << shift;
  }
  return result;
}

// The 16 colours of a colour block; DXT1 with c0 <= c1 has three colours and transparency.
void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint32_t colours[16]) {
  uint16_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
  uint32_t palette[4] = {Expand565(c0), Expand565(c1)};
  // The raw 565 words are compared, so the order of the two endpoints selects the mode. DXT3 and
  // DXT5 blocks pass false and get four colours in either order.
  if (c0 > c1 || !allowTransparent) {
    palette[2] = Mix(palette[0], palette[1], 2, 1);
    palette[3] = Mix(palette[0], palette[1], 1, 2);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1);
    palette[3] = 0;
  }
  uint32_t indices = ReadU32(block + 4);
  // Two bits per pixel, lowest first, row by row: pixel 5 takes bits 10 and 11.
  for (int i = 0; i < 16; ++i) colours[i] = palette[indices >> (2 * i) & 3];
}

// Four bits per pixel, low half of each byte first: pixel 5 is the high half of byte 2. Times 17
// maps 15 to 255. Replaces the alpha the colour block set.
void ApplyExplicitAlpha(const uint8_t* block, uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    uint32_t alpha = (block[i / 2] >> (4 * (i & 1))) & 15;
    colours[i] = (colours[i] & 0xFFFFFF) | (alpha * 17) << 24;
  }
}

// The endpoint order picks the table: a0 > a1 gives six steps between them, otherwise four steps
// plus fixed 0 and 255. With a0 = 0 and a1 = 255, entry 2 is 255 / 5 = 51.
void ApplyInterpolatedAlpha(const uint8_t* block, uint32_t colours[16]) {
  uint32_t a0 = block[0], a1 = block[1], alphas[8] = {a0, a1};
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
  }
  // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are joined
  // into one 48-bit number first.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) {
    colours[i] = (colours[i] & 0xFFFFFF) | alphas[bits >> (3 * i) & 7] << 24;
  }
}

size_t BlockBytes(const Header& header) { return header.fourCC == D3DFMT_DXT1 ? 8 : 16; }

// Partial blocks count as whole ones: a width of 5 needs two. Dividing avoids overflow in a
// product of declared sizes, and relies on a width above zero.
bool HoldsBlocks(size_t available, const Header& header) {
  size_t blocksWide = (header.width + 3) / 4, blocksHigh = (header.height + 3) / 4;
  return available / BlockBytes(header) / blocksWide >= blocksHigh;
}

void DecodeBlocks(const uint8_t* pixels, const Header& header, Image* out) {
  size_t blockBytes = BlockBytes(header);
  size_t blocksWide = (header.width + 3) / 4, blocksHigh = (header.height + 3) / 4;
  for (size_t by = 0; by < blocksHigh; ++by) {
    for (size_t bx = 0; bx < blocksWide; ++bx) {
      const uint8_t* block = pixels + (by * blocksWide + bx) * blockBytes;
      uint32_t colours[16];
      if (header.fourCC == D3DFMT_DXT1) {
        DecodeColourBlock(block, true, colours);
      } else {
        // In 16-byte blocks the alpha half comes first and the colour half second. Colours must be
        // decoded first, since the alpha step keeps their low 24 bits.
        DecodeColourBlock(block + 8, false, colours);
        if (header.fourCC == D3DFMT_DXT3) ApplyExplicitAlpha(block, colours);
        else ApplyInterpolatedAlpha(block, colours);
      }
      for (uint32_t i = 0; i < 16; ++i) {
        uint32_t x = uint32_t(bx * 4 + i % 4), y = uint32_t(by * 4 + i / 4);
        // Edge blocks reach past an image whose sides are not multiples of 4; those pixels are
        // dropped.
        if (x < out->width && y < out->height) out->At(x, y) = colours[i];
      }
    }
  }
}

// Only labels the source; DecodeMasked writes 8-bit channels whatever this returns. Luminance is
// tested before the masks, and layouts matching no case are reported as 32-bit.
D3DFORMAT MaskedFormat(const Header& h) {
    const uint32_t* m = h.masks;
  if (h.flags & kLuminance) return (h.flags & kAlphaPixels) ? D3DFMT_A8L8 : D3DFMT_L8;
  if (m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F) return D3DFMT_R5G6B5;
  if (m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) return (h.flags & kAlphaPixels) ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  if (m[0] == 0x0F00 && m[1] == 0x00F0 && m[2] == 0x000F) return D3DFMT_A4R4G4B4;
  if (h.bitCount == 24) return D3DFMT_R8G8B8;
  return (h.flags & kAlphaPixels) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

bool HoldsMaskedPixels(size_t available, const Header& header) {
  // Zero needs its own test, as it passes the remainder test and would then be a divisor below.
  if (header.bitCount % 8 != 0 || header.bitCount == 0 || header.bitCount > 32) return false;
  return available / (header.bitCount / 8 * size_t(header.width)) >= header.height;
}

void DecodeMasked(const uint8_t* pixels, const Header& header, Image* out) {
  size_t bytesPerPixel = header.bitCount / 8;
  // Rows are taken as tightly packed, the same assumption HoldsMaskedPixels makes when it checks
  // the size.
  size_t pitch = bytesPerPixel * header.width;
  bool luminance = (header.flags & kLuminance) != 0;
  // Without the alpha flag the mask is ignored, and Channel's fallback of 255 makes the pixel
  // opaque.
  uint32_t alphaMask = (header.flags & kAlphaPixels) ? header.masks[3] : 0;
  for (uint32_t y = 0; y < header.height; ++y) {
    for (uint32_t x = 0; x < header.width; ++x) {
      const uint8_t* p = pixels + y * pitch + x * bytesPerPixel;
      uint32_t value = 0;
      // Assembling byte by byte handles 24-bit pixels without reading beyond the last one.
      for (size_t b = 0; b < bytesPerPixel; ++b) value |= uint32_t(p[b]) << (8 * b);
      uint32_t r = Channel(value, header.masks[0], 0);
      uint32_t g = luminance ? r : Channel(value, header.masks[1], 0);
      uint32_t b = luminance ? r : Channel(value, header.masks[2], 0);
      uint32_t a = Channel(value, alphaMask, 255);
      out->At(x, y) = a << 24 | r << 16 | g << 8 | b;
    }
  }
  out->sourceFormat = MaskedFormat(header);
}

}  // namespace

bool DecodeDds(const uint8_t* data, size_t size, Image* out) {
  if (size < kHeaderEnd || ReadU32(data + 4) != 124 || ReadU32(data + 76) != kPixelFormatSize) return false;
  Header header = ReadHeader(data);
  // Zero sides must be refused here, before the size checks divide by the width.
  if (header.width == 0 || header.height == 0 || header.width > kMaxImageSide ||
      header.height > kMaxImageSide || (header.caps2 & kCubeOrVolume)) {
    return false;
  }
  const uint8_t* pixels = data + kHeaderEnd;
  size_t available = size - kHeaderEnd;
  bool compressed = (header.flags & kFourCC) != 0;
  if (compressed) {
    if (header.fourCC != D3DFMT_DXT1 && header.fourCC != D3DFMT_DXT3 &&
        header.fourCC != D3DFMT_DXT5) {
      return false;
    }
    // Checked before the output is allocated, so a short file cannot claim a large image. Up to
    // this point out is untouched, and a refused file leaves it as it was.
    if (!HoldsBlocks(available, header)) return false;
  } else if (!(header.flags & (kRgb | kLuminance)) || !HoldsMaskedPixels(available, header)) {
    return false;
  }
  out->width = header.width;
  out->height = header.height;
  out->pixels.assign(size_t(header.width) * header.height, 0);
  if (compressed) {
    // The cast is sound because the code was matched against the three DXT formats above.
    out->sourceFormat = D3DFORMAT(header.fourCC);
    DecodeBlocks(pixels, header, out);
  } else {
    DecodeMasked(pixels, header, out);
  }
  return true;
}

}  // namespace d3dx8
