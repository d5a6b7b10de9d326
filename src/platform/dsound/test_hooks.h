// The settings that tests give the layer through dsound.h: the loopback rate and the
// simulated failures.
#pragma once

#include "platform/dsound/dsound.h"

namespace dsound {

// 0 for the default output.
int LoopbackRate();
const SimulatedFaults& Faults();

}  // namespace dsound
