// The game's automat classes under the automat names objects name them by, in the order
// they are registered.
#pragma once

#include <array>

#include "Kernel/ZR_AutomatRegistry.h"

inline constexpr std::size_t kGameAutomatCount = 34;

extern const std::array<AutomatClass, kGameAutomatCount> kGameAutomatClasses;

// The game frame's registry: every class of kGameAutomatClasses the archive names.
void RegisterGameAutomats(CZR_GameMainFrame& frame);
