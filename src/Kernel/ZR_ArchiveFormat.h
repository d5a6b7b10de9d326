// The constants of the resource archive "Resource.tdf", shared by the kernel's reader and
// every tool that writes archives. Changing any value here makes older archives unreadable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace archive {

// The first four bytes of an archive; the reader accepts them in any letter case.
constexpr std::array<char, 4> kMagic = {'Z', 'R', 'E', 'S'};
// Position of the 32-bit directory offset, and of the first byte of entry data.
constexpr long kDirectoryOffsetPosition = 4;
constexpr uint32_t kDataStart = 8;

// The reader takes at most this many directory bytes; the whole directory lies within them.
constexpr size_t kMaxDirectorySize = 128000;
// Longest name, path or folder text of the directory, without its terminating zero.
constexpr size_t kMaxDirectoryText = 1023;

// An entry's stored offset is its real offset combined with this mask by exclusive or.
constexpr uint32_t kOffsetMask = 0x5A3C96E1u;
// The real offset of an entry whose data is a loose file under "SRC_Resource".
constexpr uint32_t kLooseOffset = 0xFFFFFFFFu;

// The directory's bit permutation: for each pair, the output bit is set when the test bit
// is set in the stored byte (after the position has been folded in).
struct BitPair {
  uint8_t test;
  uint8_t output;
};
constexpr std::array<BitPair, 8> kPermutation = {{
    {0x01, 0x20}, {0x02, 0x04}, {0x04, 0x80}, {0x08, 0x01},
    {0x10, 0x40}, {0x20, 0x02}, {0x40, 0x10}, {0x80, 0x08},
}};

// The plain byte at a directory position from the stored one.
constexpr uint8_t UnscrambleByte(uint8_t stored, size_t position) {
  uint8_t folded = static_cast<uint8_t>(stored ^ (position & 0xFF));
  uint8_t plain = 0;
  for (const BitPair& pair : kPermutation) {
    if (folded & pair.test) plain |= pair.output;
  }
  return plain;
}

// The stored byte at a directory position for a plain one; the inverse of UnscrambleByte.
constexpr uint8_t ScrambleByte(uint8_t plain, size_t position) {
  uint8_t folded = 0;
  for (const BitPair& pair : kPermutation) {
    if (plain & pair.output) folded |= pair.test;
  }
  return static_cast<uint8_t>(folded ^ (position & 0xFF));
}

}  // namespace archive
