/*
 * Each call turns time and speed into a length of arc and walks it in sub-steps, because the slope
 * changes along the way. Progress is kept along the straight chord between two nodes, so each arc
 * step is first divided by the curve's stretch at that point. AdvanceOnPath then adds the curve's
 * sideways offset to the chord distance and turns both by the chord's direction.
 */
#include "Kernel/ZR_PathFollower.h"

#include <cmath>
#include <cstddef>

namespace {

// The curve's slope on the segment at the distance along its chord; a chord of no length
// counts as straight.
float SlopeAt(const std::vector<PathNode>& nodes, std::int32_t segment, float distance, float chord) {
  const float s = chord > 0.0f ? distance / chord : 0.0f;
  return HermiteSlope(nodes[segment].outTangent, nodes[segment + 1].inTangent, s);
}

// speed += dt (target² - speed²) / 2c, with c the segment's arc left after the offset; a
// segment with no arc left keeps the speed.
void EaseSpeed(const std::vector<PathNode>& nodes, const FollowRule& rule, float baseSpeed, float dt,
               const PathState& progress, float& speed) {
  const PathNode& node = nodes[progress.segment];
  const float room = node.segmentLength - progress.arcOffset;
  // Written as a negation so that a NaN also returns here; the division below needs a positive
  // length.
  if (!(room > 0.0f)) return;
  const float reference = rule.fromCurrentSpeed ? speed : baseSpeed;
  // A percentage of 150 on a reference of 2 gives a target of 3.
  const float target = nodes[progress.segment + 1].speedPercent * 0.01f * reference;
  // Constant acceleration over the remaining arc. Speed 1, target 3, room 8 and dt 2 add 2 * (9 -
  // 1) / 16 = 1, giving speed 2.
  speed += dt * (target * target - speed * speed) / (2.0f * room);
}

// One call's sub-steps; false when they passed the end of the last segment.
bool SubSteps(const std::vector<PathNode>& nodes, const FollowRule& rule, float arc, PathState& progress,
              float& slope) {
  // Four nodes make segments 0 to 2, so the last is 4 - 2.
  const std::int32_t last = static_cast<std::int32_t>(nodes.size()) - 2;
  float chord = nodes[progress.segment].chordLength;
  for (int n = 0; n < rule.subSteps; ++n) {
    slope = SlopeAt(nodes, progress.segment, progress.chordDistance, chord);
    // Arc length per unit of chord: slope 0.75 gives 1.25, so an arc of 5 advances 4 along the
    // chord.
    const float stretch = std::sqrt(slope * slope + 1.0f);
    const float step = arc / stretch;
    progress.chordTravelled += step;
    progress.arcTravelled += stretch * std::fabs(step);
    progress.chordDistance += step;
    // One step may cross several short segments, and the excess carries over: 12 on a chord of 10
    // becomes 2 on the next. Landing exactly on the end stays in the segment.
    while (progress.chordDistance > chord) {
      if (progress.segment >= last) return false;
      progress.chordDistance -= chord;
      ++progress.segment;
      chord = nodes[progress.segment].chordLength;
      // Refreshed so the heading belongs to the segment just entered.
      slope = SlopeAt(nodes, progress.segment, progress.chordDistance, chord);
    }
  }
  return true;
}

// The travelled totals are left alone, so they run on over restarts.
void RestartAtFirstNode(PathState& progress) {
  progress.segment = 0;
  progress.chordDistance = 0.0f;
  progress.arcOffset = 0.0f;
}

}  // namespace

bool AdvanceOnPath(const std::vector<PathNode>& nodes, const FollowRule& rule, float baseSpeed, float dt,
                   const float offset[2], PathState& progress, float& speed, PathPlace& place) {
  if (nodes.size() < 2) return false;
  // The size check above keeps the subtraction from wrapping; the test for a negative segment must
  // precede the cast.
  if (progress.segment < 0 || static_cast<std::size_t>(progress.segment) > nodes.size() - 2) {
    RestartAtFirstNode(progress);
  }
  float slope = 0.0f;
  // The second pass eases the speed again, now on the first segment, and walks a whole new step
  // from node 0.
  for (int pass = 0; pass < 2; ++pass) {
    EaseSpeed(nodes, rule, baseSpeed, dt, progress, speed);
    if (SubSteps(nodes, rule, dt * speed * rule.arcPerSpeed, progress, slope)) break;
    RestartAtFirstNode(progress);
  }
  const PathNode& node = nodes[progress.segment];
  const PathNode& next = nodes[progress.segment + 1];
  const float chord = node.chordLength;
  const float d = progress.chordDistance;
  // The Hermite offset is in units of the chord, hence the scaling.
  const float v = chord > 0.0f ? chord * HermiteOffset(node.outTangent, next.inTangent, d / chord) : 0.0f;
  const float theta = node.chordDirection;
  const float c = std::cos(theta), s = std::sin(theta);
  // Rotates (d, v) from the chord's axes to the plane's: direction 90 degrees, d 3 and v 1 give
  // (-1, 3).
  place.x = d * c - v * s + node.x - nodes[0].x + offset[0];
  place.y = d * s + v * c + node.y - nodes[0].y + offset[1];
  place.heading = std::atan2(slope, 1.0f) + theta;
  return true;
}
