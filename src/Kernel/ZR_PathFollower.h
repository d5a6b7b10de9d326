// The scheme both path followers share: ease the follower's speed towards the next node's,
// advance it in sub-steps along the curve, and give its position in the path's plane and
// its heading.
#pragma once

#include <vector>

#include "Kernel/ZR_Path.h"

struct FollowRule {
  float arcPerSpeed;  // arc of one sub-step per unit of speed and millisecond
  int subSteps;
  // The next node's speed percentage applies to the follower's own current speed, or else
  // to the base speed.
  bool fromCurrentSpeed;
};

inline constexpr FollowRule kObjectFollowRule{0.005f, 200, true};
inline constexpr FollowRule kGroupFollowRule{0.02f, 50, false};

struct PathPlace {
  float x;  // in the path's plane, relative to node 0, plus the offset
  float y;
  float heading;  // the direction of motion, radians
};

// Advances the follower's state and speed by dt; false, touching nothing, for fewer than two
// nodes. A segment
// outside the path restarts it at node 0. Passing the end of the last segment restarts at
// node 0 with the overshoot dropped, once per call; a second pass of the end in the same
// call stops there.
bool AdvanceOnPath(const std::vector<PathNode>& nodes, const FollowRule& rule, float baseSpeed, float dt,
                   const float offset[2], PathState& state, float& speed, PathPlace& place);
