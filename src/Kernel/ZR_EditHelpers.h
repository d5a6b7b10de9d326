// Small pieces the editing operations of paths and orders share: picking a point with the
// mouse, and little-endian writes to a stream.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>

#include "platform/win32/window.h"

// True when the point lies in the square of 2 x half pixels centred on (x, y), its edges
// cut to whole pixels; the right and bottom edges are outside.
inline bool InPickSquare(POINT point, float x, float y, std::int32_t half) {
  const RECT box{static_cast<LONG>(x - half), static_cast<LONG>(y - half), static_cast<LONG>(x + half),
                 static_cast<LONG>(y + half)};
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

inline bool WriteU8(std::FILE* stream, std::uint8_t value) { return std::fputc(value, stream) != EOF; }

inline bool WriteU16(std::FILE* stream, std::uint16_t value) {
  return WriteU8(stream, static_cast<std::uint8_t>(value)) && WriteU8(stream, static_cast<std::uint8_t>(value >> 8));
}

inline bool WriteU32(std::FILE* stream, std::uint32_t value) {
  return WriteU16(stream, static_cast<std::uint16_t>(value)) && WriteU16(stream, static_cast<std::uint16_t>(value >> 16));
}

inline bool WriteF32(std::FILE* stream, float value) { return WriteU32(stream, std::bit_cast<std::uint32_t>(value)); }

inline bool WriteMagic(std::FILE* stream, const char (&magic)[4]) {
  return std::fwrite(magic, 1, sizeof magic, stream) == sizeof magic;
}
