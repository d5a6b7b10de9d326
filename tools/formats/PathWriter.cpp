/*
 * Turns placed points into curve nodes and serialises paths and orders to bytes. SmoothPathNodes
 * derives the chords, then the tangents, then the arc lengths; PathLength sums those, and the
 * caller passes the sum on in PathFields, since PathBytes writes totalLength as given and computes
 * nothing.
 */
#include "PathWriter.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ByteWriter.h"

namespace formats {
namespace {

// The angle brought into -pi..pi.
float Wrapped(float angle) {
  // remainder rounds the quotient to the nearest integer, so a turn of 350 degrees comes out as
  // -10.
  return std::remainder(angle, 2.0f * std::numbers::pi_v<float>);
}

// L times the integral over the chord of sqrt(1 + slope²), by Simpson's rule in double
// precision.
float ArcLength(float chord, float a, float b) {
  constexpr int kIntervals = 1000;
  const auto stretch = [a, b](double s) {
    const double slope = HermiteSlope(a, b, static_cast<float>(s));
    return std::sqrt(1.0 + slope * slope);
  };
  // Simpson's rule needs an even interval count: the ends weigh 1, odd steps 4, inner even steps
  // 2. For a slope of zero throughout, the sum is 2 + 500 * 4 + 499 * 2 = 3000, and the result is
  // the chord itself.
  double sum = stretch(0.0) + stretch(1.0);
  for (int i = 1; i < kIntervals; ++i) sum += (i % 2 ? 4.0 : 2.0) * stretch(static_cast<double>(i) / kIntervals);
  return static_cast<float>(chord * sum / (3.0 * kIntervals));
}

}  // namespace

std::vector<uint8_t> PathBytes(const PathFields& fields) {
  // Keeps the cast to uint16_t below from truncating; it applies even when storedCount replaces
  // the count.
  if (fields.nodes.size() > 0xFFFF) throw std::invalid_argument("a path holds at most 65535 nodes");
  ByteWriter path;
  path.Text("PATH").U16(fields.storedCount.value_or(static_cast<uint16_t>(fields.nodes.size())));
  path.F32(fields.totalLength).U32(fields.plane).U32(fields.reserved);
  path.F32(fields.origin[0]).F32(fields.origin[1]).F32(fields.origin[2]).U8(fields.useOrigin);
  for (const PathNode& node : fields.nodes) {
    for (float field : {node.x, node.y, node.inAngle, node.outAngle, node.inTangent, node.outTangent,
                        node.speedPercent, node.segmentLength, node.chordLength, node.chordDirection}) {
      path.F32(field);
    }
  }
  return path.bytes();
}

std::vector<PathNode> SmoothPathNodes(const std::vector<PathPoint>& points) {
  std::vector<PathNode> nodes(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    nodes[i] = PathNode{};
    nodes[i].x = points[i].x;
    nodes[i].y = points[i].y;
    nodes[i].speedPercent = points[i].speedPercent;
  }
  // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping round. The
  // last node starts no chord and keeps its initial values.
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i].chordDirection = std::atan2(nodes[i + 1].y - nodes[i].y, nodes[i + 1].x - nodes[i].x);
    nodes[i].chordLength = std::hypot(nodes[i + 1].x - nodes[i].x, nodes[i + 1].y - nodes[i].y);
  }
  for (size_t i = 1; i + 1 < nodes.size(); ++i) {
    const float arriving = nodes[i - 1].chordDirection;
    const float leaving = nodes[i].chordDirection;
    // Arriving at 170 degrees and leaving at -170, the difference of -340 wraps to 20, so the
    // tangent is 180; inAngle becomes 10 and outAngle, 350 wrapped, -10. Both are relative to
    // their own chord, as the slopes in ArcLength are.
    const float tangent = arriving + Wrapped(leaving - arriving) / 2.0f;
    nodes[i].inAngle = Wrapped(tangent - arriving);
    nodes[i].outAngle = Wrapped(tangent - leaving);
    nodes[i].inTangent = std::tan(nodes[i].inAngle);
    nodes[i].outTangent = std::tan(nodes[i].outAngle);
  }
  // A separate pass, because a segment needs the inTangent of the node after it.
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i].segmentLength = ArcLength(nodes[i].chordLength, nodes[i].outTangent, nodes[i + 1].inTangent);
  }
  return nodes;
}

float PathLength(const std::vector<PathNode>& nodes) {
  float total = 0;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) total += nodes[i].segmentLength;
  return total;
}

std::vector<uint8_t> OrderBytes(const std::vector<float>& coordinates, std::optional<uint16_t> storedCount) {
  if (coordinates.size() % 2 != 0) throw std::invalid_argument("an order's coordinates come in x, y pairs");
  if (coordinates.size() / 2 > 0xFFFF) throw std::invalid_argument("an order holds at most 65535 points");
  ByteWriter order;
  order.Text("ORDR").U16(storedCount.value_or(static_cast<uint16_t>(coordinates.size() / 2)));
  for (float coordinate : coordinates) order.F32(coordinate);
  return order.bytes();
}

}  // namespace formats
