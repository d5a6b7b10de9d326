// A level switch deletes every game object and trigger. Asked for from inside a scene
// layer's update or the trigger loop, it would free the very list that loop walks. While
// such a loop runs, a switch is therefore only kept, and the frame pass carries it out once
// the loop is over; asked for anywhere else, it runs at once.
#pragma once

#include <optional>

#include "Kernel/ZR_ResourceID.h"

// Marks a walk over level objects or triggers for as long as it lives; walks may nest.
class LevelLoopScope {
 public:
  LevelLoopScope();
  ~LevelLoopScope();
  LevelLoopScope(const LevelLoopScope&) = delete;
  LevelLoopScope& operator=(const LevelLoopScope&) = delete;
};

// Whether such a walk is running now.
bool InsideLevelLoop();
// Keeps the level to switch to; a later request in the same walk replaces it.
void KeepLevelSwitch(ResourceID levelId);
// The kept level, forgotten as it is taken; none when no switch waits.
std::optional<ResourceID> TakeKeptLevelSwitch();
