/*
 * Converts single pixels between their stored bytes and 0xAARRGGBB, and tells which formats suit
 * which use. Decoding cuts each field out of a little-endian word and widens it to 8 bits;
 * encoding keeps each channel's top bits and packs them back. Because widening puts the field's
 * own bits on top, decoding and then encoding in the same format restores each colour field
 * exactly.
 */
#include "platform/d3d8/pixel_format.h"

namespace d3d8 {

namespace {

// Widens a field of `bits` bits to 8 by repeating its bits from the top.
uint32_t Widen(uint32_t value, int bits) {
  uint32_t wide = 0;
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
  // The loop may fill more than 8 bits, and total is how many. For 5 bits, 10101 becomes
  // 1010110101, total is 10, and dropping the low 2 bits leaves 10101101, or 0xAD. Bits must be 1
  // to 8: zero would never end the loop.
  const int total = ((8 + bits - 1) / bits) * bits;
  return (wide >> (total - 8)) & 0xFF;
}

uint32_t Field(uint32_t pixel, int shift, int bits) {
  return Widen((pixel >> shift) & ((1u << bits) - 1), bits);
}

uint32_t Narrow(D3DCOLOR color, int sourceShift, int bits, int targetShift) {
  // Low bits are cut off, not rounded. Green 0xAD into 6 bits at shift 5 gives 0x2B, stored as
  // 0x560; a 1-bit alpha is set from 0x80 up.
  return ((color >> (sourceShift + 8 - bits)) & ((1u << bits) - 1)) << targetShift;
}

uint16_t Read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void Write16(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Each channel must already fit 8 bits, or it would spill into its neighbour.
D3DCOLOR Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

}  // namespace

UINT BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
      return 2;
    default:
      // Depth formats land here too, so CheckDeviceFormat refuses them as plain surfaces.
      return 0;
  }
}

D3DCOLOR DecodePixel(D3DFORMAT format, const uint8_t* bytes) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return Argb(bytes[3], bytes[2], bytes[1], bytes[0]);
    case D3DFMT_X8R8G8B8:
      return Argb(0xFF, bytes[2], bytes[1], bytes[0]);
    default:
      break;
  }
  // Read before the format is known to be a 16-bit one, so two bytes must be readable even when
  // the answer is 0.
  const uint32_t p = Read16(bytes);
  switch (format) {
    case D3DFMT_R5G6B5:
      return Argb(0xFF, Field(p, 11, 5), Field(p, 5, 6), Field(p, 0, 5));
    case D3DFMT_X1R5G5B5:
      return Argb(0xFF, Field(p, 10, 5), Field(p, 5, 5), Field(p, 0, 5));
    case D3DFMT_A1R5G5B5:
      return Argb(Field(p, 15, 1), Field(p, 10, 5), Field(p, 5, 5), Field(p, 0, 5));
    case D3DFMT_A4R4G4B4:
      return Argb(Field(p, 12, 4), Field(p, 8, 4), Field(p, 4, 4), Field(p, 0, 4));
    case D3DFMT_X4R4G4B4:
      return Argb(0xFF, Field(p, 8, 4), Field(p, 4, 4), Field(p, 0, 4));
    case D3DFMT_A8R3G3B2:
      // Alpha fills the whole upper byte and needs no widening.
      return Argb(p >> 8, Field(p, 5, 3), Field(p, 2, 3), Field(p, 0, 2));
    default:
      return 0;
  }
}

void EncodePixel(D3DFORMAT format, D3DCOLOR c, uint8_t* bytes) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      bytes[0] = static_cast<uint8_t>(c);
      bytes[1] = static_cast<uint8_t>(c >> 8);
      bytes[2] = static_cast<uint8_t>(c >> 16);
      // The unused byte, like the unused top bits of the 16-bit X formats below, is written as
      // ones whatever alpha the colour carries.
      bytes[3] = format == D3DFMT_A8R8G8B8 ? static_cast<uint8_t>(c >> 24) : 0xFF;
      return;
    case D3DFMT_R5G6B5:
      Write16(bytes, Narrow(c, 16, 5, 11) | Narrow(c, 8, 6, 5) | Narrow(c, 0, 5, 0));
      return;
    case D3DFMT_X1R5G5B5:
      Write16(bytes, 0x8000 | Narrow(c, 16, 5, 10) | Narrow(c, 8, 5, 5) | Narrow(c, 0, 5, 0));
      return;
    case D3DFMT_A1R5G5B5:
      Write16(bytes, Narrow(c, 24, 1, 15) | Narrow(c, 16, 5, 10) | Narrow(c, 8, 5, 5) | Narrow(c, 0, 5, 0));
      return;
    case D3DFMT_A4R4G4B4:
      Write16(bytes, Narrow(c, 24, 4, 12) | Narrow(c, 16, 4, 8) | Narrow(c, 8, 4, 4) | Narrow(c, 0, 4, 0));
      return;
    case D3DFMT_X4R4G4B4:
      Write16(bytes, 0xF000 | Narrow(c, 16, 4, 8) | Narrow(c, 8, 4, 4) | Narrow(c, 0, 4, 0));
      return;
    case D3DFMT_A8R3G3B2:
      Write16(bytes, Narrow(c, 24, 8, 8) | Narrow(c, 16, 3, 5) | Narrow(c, 8, 3, 2) | Narrow(c, 0, 2, 0));
      return;
    default:
      // An unlisted format leaves the bytes untouched.
      return;
  }
}

// Narrower than BytesPerPixel: D3DFMT_X1R5G5B5 and D3DFMT_X4R4G4B4 can be stored but are not
// offered as textures.
bool IsTextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
      return true;
    default:
      return false;
  }
}

bool IsRenderTargetFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

bool IsDepthFormat(D3DFORMAT format) { return format == D3DFMT_D24S8 || format == D3DFMT_D16; }

}  // namespace d3d8
