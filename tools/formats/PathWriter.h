// Spline paths ("PATH") and orders ("ORDR"): their resources field by field, and path nodes
// whose tangents and lengths are worked out from the points a designer places.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Kernel/ZR_Path.h"

namespace formats {

struct PathFields {
  uint32_t plane = kPathPlaneXY;
  float totalLength = 0;
  uint32_t reserved = 0;
  float origin[3] = {0, 0, 0};
  uint8_t useOrigin = 0;
  std::vector<PathNode> nodes;
  std::optional<uint16_t> storedCount;  // in place of the node count, for damaged files
};

// The header and the 40-byte nodes; throws std::invalid_argument above 65535 nodes.
std::vector<uint8_t> PathBytes(const PathFields& fields);

struct PathPoint {
  float x;
  float y;
  float speedPercent = 100;
};

// Nodes through the points: each inner node's tangent halfway between the directions of
// its two chords (taken the short way round), the end nodes' along their chord; chord
// lengths and directions, and arc lengths.
std::vector<PathNode> SmoothPathNodes(const std::vector<PathPoint>& points);
// The sum of the nodes' arc lengths.
float PathLength(const std::vector<PathNode>& nodes);

// "ORDR", the count (or the stored count given), then x and y of each point.
std::vector<uint8_t> OrderBytes(const std::vector<float>& coordinates, std::optional<uint16_t> storedCount = {});

}  // namespace formats
