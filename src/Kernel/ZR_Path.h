// A spline path: a chain of nodes in one plane joined by cubic Hermite segments, each node
// with a speed percentage, read from a "PATH" resource. Followers move game objects and
// motion groups along it, easing their speed towards each node's. A path is shared,
// unchanged, by all its followers, which keep their own progress. The edit list and the
// editing operations serve path editing; the running game does not call them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_PathState.h"
#include "platform/win32/window.h"

class CZR_GameObject;
class CZR_MotionGroup;

// The curve's (x, y) map to world (x, y), (x, z) or (y, z).
inline constexpr std::uint32_t kPathPlaneXY = 1;
inline constexpr std::uint32_t kPathPlaneXZ = 2;
inline constexpr std::uint32_t kPathPlaneYZ = 4;

// Angles in radians in the curve's own plane, y up; the segment fields describe the
// segment to the next node and are unused on the last node.
struct PathNode {
  float x;
  float y;
  float inAngle;   // tangent direction minus the arriving chord's direction
  float outAngle;  // tangent direction minus the leaving chord's direction
  float inTangent;
  float outTangent;
  float speedPercent;
  float segmentLength;  // arc length
  float chordLength;
  float chordDirection;  // atan2 of the chord
};
static_assert(sizeof(PathNode) == 40);

inline constexpr std::size_t kPathHeaderSize = 31;

// A node of the edit list, in the editor's screen coordinates (y down).
struct PathListNode {
  PathNode node;
  PathListNode* next = nullptr;
  PathListNode* previous = nullptr;
};

// The offset from the chord at s (0 to 1 along it), in chord lengths: 0 at both ends, slope
// a at 0 and b at 1; and its slope.
float HermiteOffset(float a, float b, float s);
float HermiteSlope(float a, float b, float s);
// The arc length of a segment of chord length L with end slopes a and b, summed over steps
// of L / 100000 along the chord.
float SegmentArcLength(float chord, float a, float b);
// Turns the point about the origin by the angle, in place.
void RotatePoint2D(float angle, float& x, float& y);

class CZR_Path {
 public:
  CZR_Path() = default;
  virtual ~CZR_Path();
  CZR_Path(const CZR_Path&) = delete;
  CZR_Path& operator=(const CZR_Path&) = delete;

  // Reads a "PATH" resource of `size` bytes from the stream; false for another magic and
  // for a resource shorter than its node count says. The old nodes go first.
  bool Load(std::FILE* stream, std::uint32_t size);
  // Writes the resource as Load reads it, after ComputeLength and ListToArray.
  bool Save(std::FILE* stream);

  // Moves the game object along the path by the frame time and writes its position (and,
  // with block flag 0x2, its orientation); false for a path of fewer than two nodes.
  static bool Follow(CZR_Path* path, CZR_GameObject* object, float dt);
  // The same for a motion group, turned by its orient flag.
  static bool FollowOriented(CZR_Path* path, CZR_MotionGroup* group, float dt);

  // Editing: between the node array and the edit list (converting y and the angles between
  // the stored and the screen orientation), the geometry around one edit node, lengths.
  void ArrayToList();
  void ListToArray();
  static void UpdateTangents(PathListNode* node);
  static void TurnNode(PathListNode* node, float angle);
  // The first edit node whose square of 2 x half pixels centred on its scaled position holds
  // the point; null when none does.
  PathListNode* PickNode(POINT point, float scaleX, float scaleY, std::int32_t half) const;
  // Sets each edit node's segment length and the total; 0, changing nothing, with fewer
  // than two edit nodes.
  float ComputeLength();
  void FreeNodes();
  void FreeList();

  const std::vector<PathNode>& Nodes() const { return m_nodes; }
  std::uint16_t Count() const { return static_cast<std::uint16_t>(m_nodes.size()); }

  PathListNode* m_pList = nullptr;  // owned
  std::vector<PathNode> m_nodes;
  float m_totalLength = 0.0f;
  std::uint32_t m_plane = kPathPlaneXY;
  std::uint32_t m_reserved = 0;
  std::uint8_t m_useOrigin = 0;
  float m_origin[3] = {0.0f, 0.0f, 0.0f};
};
