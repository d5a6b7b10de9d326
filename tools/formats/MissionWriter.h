// Mission files (".msn"): a 32-bit value the game skips (0) and the level IDs of one stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

std::vector<uint8_t> MissionBytes(const std::vector<int32_t>& levels);

// The levels repeated in their order until they fill the slots: a stage of the game holds a
// fixed number of levels however few distinct ones it has.
std::vector<int32_t> FilledSlots(const std::vector<int32_t>& levels, size_t slots);

// Throws std::invalid_argument when the slots cannot take the levels: there are none, or
// fewer slots than levels, which would leave some out.
void CheckSlots(size_t levelCount, size_t slots);

}  // namespace formats
