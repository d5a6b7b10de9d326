/*
 * Writes a stage's level IDs after a zero word, and repeats a short list of levels to fill a fixed
 * number of slots.
 */
#include "MissionWriter.h"

#include <stdexcept>
#include <string>

#include "ByteWriter.h"

namespace formats {

std::vector<uint8_t> MissionBytes(const std::vector<int32_t>& levels) {
  ByteWriter out;
  out.U32(0);
  for (int32_t level : levels) out.I32(level);
  return out.bytes();
}

void CheckSlots(size_t levelCount, size_t slots) {
  if (levelCount == 0) throw std::invalid_argument("a mission with slots needs at least one level");
  if (slots < levelCount) {
    throw std::invalid_argument(std::to_string(slots) + " slots cannot hold " + std::to_string(levelCount) +
                                " levels");
  }
}

std::vector<int32_t> FilledSlots(const std::vector<int32_t>& levels, size_t slots) {
  CheckSlots(levels.size(), slots);
  std::vector<int32_t> filled;
  filled.reserve(slots);
  // Levels 7, 8, 9 in five slots give 7, 8, 9, 7, 8. CheckSlots has refused an empty list, which
  // would make this a remainder by zero.
  for (size_t slot = 0; slot < slots; ++slot) filled.push_back(levels[slot % levels.size()]);
  return filled;
}

}  // namespace formats
