/*
 * Counts the running walks and holds at most one waiting level switch in two file-level variables.
 */
#include "Kernel/ZR_LevelSwitchDeferral.h"

namespace {

// A depth, not a flag: an inner walk's end leaves the outer one marked.
int GlobalLevelLoopDepth = 0;
std::optional<ResourceID> GlobalKeptLevelSwitch;

}  // namespace

LevelLoopScope::LevelLoopScope() { ++GlobalLevelLoopDepth; }

LevelLoopScope::~LevelLoopScope() { --GlobalLevelLoopDepth; }

bool InsideLevelLoop() { return GlobalLevelLoopDepth > 0; }

void KeepLevelSwitch(ResourceID levelId) { GlobalKeptLevelSwitch = levelId; }

std::optional<ResourceID> TakeKeptLevelSwitch() {
  const std::optional<ResourceID> kept = GlobalKeptLevelSwitch;
  GlobalKeptLevelSwitch.reset();
  return kept;
}
