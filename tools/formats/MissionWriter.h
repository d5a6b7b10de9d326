// Mission files (".msn"): a 32-bit value the game skips (0) and the level IDs of one stage.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

std::vector<uint8_t> MissionBytes(const std::vector<int32_t>& levels);

}  // namespace formats
