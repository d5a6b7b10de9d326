// "CreateEnemyChekingData.dat": the template IDs of each scene layer, group by group (see
// Kernel/ZR_LayerIdLists.h).
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

// The group count, then per group its ID count and its IDs (-1 for an empty place).
std::vector<uint8_t> LayerIdListsBytes(const std::vector<std::vector<int32_t>>& groups);

}  // namespace formats
