// Where a follower stands on its path, kept by the path code in what it moves: the distance
// along the current chord, the arc offset, the segment (from node `segment` to the next),
// and the chord and arc distances travelled, which only grow.
#pragma once

#include <cstdint>

struct PathState {
  float chordDistance = 0.0f;
  float arcOffset = 0.0f;
  std::int32_t segment = 0;
  float chordTravelled = 0.0f;
  float arcTravelled = 0.0f;
};
static_assert(sizeof(PathState) == 20);
