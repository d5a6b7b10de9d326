// "CreateEnemyChekingData.dat": one list of template IDs per scene layer, read at start-up
// into the frame's m_LayerIdLists. Little-endian: a 32-bit group count G, then G groups,
// each a 32-bit count n and n 32-bit resource IDs; group i belongs to the scene layer of
// dense index i and -1 marks an empty place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

inline constexpr std::uint32_t kSceneLayerTypeKey = 11;
inline constexpr char kLayerIdListsName[] = "CreateEnemyChekingData.dat";

struct LayerIdLists {
  std::uint32_t groupCount = 0;  // as the file gives it
  std::vector<std::vector<ResourceID>> lists;  // one per layer
};

// The lists of a file for layerCount scene layers. Group i goes to list i, without its -1
// places and with at most 65534 IDs, as the frame's pointer arrays hold. Groups past the
// last layer have no list and are not read. A file that ends where a group's count should
// be leaves the remaining lists empty; a file shorter than its group count, or one that
// ends inside a group's IDs, throws CZR_FatalExeption.
LayerIdLists ReadLayerIdLists(std::span<const std::uint8_t> bytes, std::size_t layerCount);
