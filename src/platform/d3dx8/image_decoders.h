// The decoder of each file format, behind DecodeImage. Each fills width, height, pixels
// and source format, or returns false and leaves the image empty.
#pragma once

#include "platform/d3dx8/image.h"

namespace d3dx8 {

bool DecodePng(const uint8_t* data, size_t size, Image* out);
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out);
bool DecodeDds(const uint8_t* data, size_t size, Image* out);
// BMP, DIB, TGA and PNM through the stb decoder.
bool DecodeBmp(const uint8_t* data, size_t size, Image* out);
bool DecodeDib(const uint8_t* data, size_t size, Image* out);
bool DecodeTga(const uint8_t* data, size_t size, Image* out);
bool DecodePnm(const uint8_t* data, size_t size, Image* out);

// Whether the bytes after a BMP, TGA or PNM header can hold the image it declares, whose
// sides must lie within kMaxImageSide; checked before stb takes any pixel memory.
bool BmpDataHoldsImage(const uint8_t* data, size_t size);
bool TgaDataHoldsImage(const uint8_t* data, size_t size);
bool PnmDataHoldsImage(const uint8_t* data, size_t size);

// Little-endian field reads of a buffer the caller has checked to be long enough.
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace d3dx8
