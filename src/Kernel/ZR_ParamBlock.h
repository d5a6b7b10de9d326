// The self-sized record that scene and interface objects own and the archive stores: a
// 32-bit total size (this header included), a 32-bit kind, then the kind's fields. Records
// derive from it; the bytes on disk are the record's memory image.
#pragma once

#include <cstdint>

struct ParamBlock {
  std::uint32_t size;
  std::uint32_t kind;
};

// The smallest block: the size and kind fields alone.
inline constexpr std::uint32_t kParamBlockHeaderSize = sizeof(ParamBlock);
