// The one table of shape-pair tests, indexed by the higher shape type first. The pass hands
// the body of the higher type to the test first; of two bodies of one type, the first one
// enumerated. Empty entries are pairs whose test is not part of the engine yet.
#pragma once

#include <cstdint>

#include "physics/PhysBody.h"

class CPhysWorld;
struct PhysContact;

using PhysPairTest = std::int32_t (*)(CPhysWorld& world, CPhysBody* first, CPhysBody* second,
                                      PhysContact* out);

// The test for two shape types with high >= low, or null.
PhysPairTest PairTestFor(std::uint8_t high, std::uint8_t low);
