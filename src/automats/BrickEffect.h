// The particle effect attached to a brick.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
struct BrickData;

// Effects made so far in the run; each effect's instance name ends in the count at its
// making, so that no two share a name. Never reset.
extern std::uint32_t GlobalBrickEffectCounter;

// A system of the effect named "%s%d" after the effect's resource name and the counter, in
// the scene layer "Effects", kept in the record with its name; nothing without a
// particle-system server or for -1.
void AttachBrickEffect(CZR_GameMainFrame& frame, BrickData& data, ResourceID effectId);
