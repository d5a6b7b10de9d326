/*
 * Reads a stream into a vector in steps of at most 65536 bytes, so 70000 bytes take 65536 and then
 * 4464.
 */
#include "Kernel/ZR_StreamBytes.h"

#include <algorithm>
#include <array>

std::vector<std::uint8_t> ReadStreamBytes(std::FILE* stream, std::uint32_t size) {
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  while (bytes.size() < size) {
    const std::size_t wanted = std::min<std::size_t>(chunk.size(), size - bytes.size());
    const std::size_t got = std::fread(chunk.data(), 1, wanted, stream);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    // A short read means the end or an error; going on could loop forever.
    if (got < wanted) break;
  }
  return bytes;
}
