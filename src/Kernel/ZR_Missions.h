// The missions: one list of level IDs per stage, read once at start-up into one list whose
// i-th entry is the level with GlobalLevelIndex i (stage x 20 + level within the stage).
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;

inline constexpr int kMissionCount = 6;
// In stage order 0 to 5.
extern const char* const kMissionNames[kMissionCount];

// The level IDs of every mission in stage order. A mission file holds a 32-bit value that
// nothing reads and then its level IDs; a mission that is absent, cannot be opened or is
// shorter than that first value adds nothing. A file that ends before its size says raises
// the kernel's fatal read error. The list holds at most 65534 IDs, as the pointer arrays do.
std::vector<ResourceID> LoadMissions(CZR_IOManager& io);
