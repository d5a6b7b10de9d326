// The constants of the save file "Save.cdf", shared by its reader and its writer. Changing
// the byte offset makes every save file written before unreadable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace save_file {

inline constexpr char kFileName[] = "Save.cdf";

// The writer adds this to every byte of the file (modulo 256); the reader subtracts it.
inline constexpr std::uint8_t kByteOffset = 0x6B;

constexpr std::uint8_t StoredByte(std::uint8_t plain) {
  return static_cast<std::uint8_t>(plain + kByteOffset);
}
constexpr std::uint8_t PlainByte(std::uint8_t stored) {
  return static_cast<std::uint8_t>(stored - kByteOffset);
}

// The file: the save block, one profile per player, then the hall of fame.
inline constexpr std::size_t kBlockSize = 16732;
inline constexpr std::size_t kProfileSize = 384;
inline constexpr std::size_t kHallOfFameRows = 10;
inline constexpr std::size_t kHallOfFameRecordSize = 524;
inline constexpr std::size_t kHallOfFameSize = kHallOfFameRows * kHallOfFameRecordSize;

constexpr std::size_t FileSize(std::size_t players) {
  return kBlockSize + kProfileSize * players + kHallOfFameSize;
}
// The block's player count is 16-bit, so no save file is longer than this.
inline constexpr std::size_t kMaxFileSize = FileSize(0xFFFF);

// Where the block keeps its 16-bit player count and its version, a 32-bit float that must
// be exactly 1.16 (this bit pattern) for the rest of the file to be read.
inline constexpr std::size_t kPlayerCountOffset = 0;
inline constexpr std::size_t kVersionOffset = 756;
inline constexpr std::uint32_t kVersionBits = 0x3F947AE1;

}  // namespace save_file
