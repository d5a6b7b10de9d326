/*
 * Keeps the loopback rate and the simulated faults in plain globals, where a negative rate is
 * stored as 0.
 */
#include "platform/dsound/test_hooks.h"

namespace dsound {
namespace {

int g_loopbackRate = 0;
SimulatedFaults g_faults;

}  // namespace

void UseLoopbackDevice(int rate) { g_loopbackRate = rate > 0 ? rate : 0; }
int LoopbackRate() { return g_loopbackRate; }

void SimulateFaults(const SimulatedFaults& faults) { g_faults = faults; }
const SimulatedFaults& Faults() { return g_faults; }

}  // namespace dsound
