#include "physics/PhysPairTests.h"

#include "physics/PhysWorld.h"

namespace {

// Row: the higher type; column: the lower. Plane against plane is never tested.
const PhysPairTest kPairTests[kShapeTypes][kShapeTypes] = {
    /* plane    */ {nullptr},
    /* sphere   */ {&CPhysWorld::ContactSpherePlane, &CPhysWorld::ContactSphereSphere},
    /* box      */ {nullptr},
    /* cylinder */ {nullptr},
    /* mesh     */ {nullptr},
};

}  // namespace

PhysPairTest PairTestFor(std::uint8_t high, std::uint8_t low) {
  if (high >= kShapeTypes || low > high) return nullptr;
  return kPairTests[high][low];
}
