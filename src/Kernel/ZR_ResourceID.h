// Resource IDs: (group index << 16) | entry index, both unsigned 16-bit; -1 names no resource.
#pragma once

#include <cstdint>

using ResourceID = std::int32_t;

inline constexpr ResourceID kNoResource = -1;

constexpr ResourceID MakeResourceID(std::uint16_t group, std::uint16_t entry) {
  return static_cast<ResourceID>((static_cast<std::uint32_t>(group) << 16) | entry);
}
constexpr std::uint16_t GroupOf(ResourceID id) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(id) >> 16);
}
constexpr std::uint16_t EntryOf(ResourceID id) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(id) & 0xFFFF);
}
