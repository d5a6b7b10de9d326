// Path editing: the edit list in the editor's screen coordinates (y down, 600 pixels high)
// and the geometry around a moved or turned node.
#include <cmath>

#include "Kernel/ZR_EditHelpers.h"
#include "Kernel/ZR_Path.h"

namespace {

constexpr float kScreenHeight = 600.0f;

// Between the stored orientation (y up) and the screen's (y down); its own inverse.
PathNode Flipped(const PathNode& node) {
  PathNode flipped = node;
  // A y of 100 becomes 500 and turns back into 100. Mirroring reverses angles and slopes but keeps
  // lengths, so the length fields and the speed are copied as they are.
  flipped.y = kScreenHeight - node.y;
  flipped.chordDirection = -node.chordDirection;
  flipped.inAngle = -node.inAngle;
  flipped.outAngle = -node.outAngle;
  flipped.inTangent = -node.inTangent;
  flipped.outTangent = -node.outTangent;
  return flipped;
}

float Direction(const PathNode& from, const PathNode& to) { return std::atan2(to.y - from.y, to.x - from.x); }

float Distance(const PathNode& from, const PathNode& to) { return std::hypot(to.x - from.x, to.y - from.y); }

void AimChord(PathNode& from, const PathNode& to) {
  from.chordDirection = Direction(from, to);
  from.chordLength = Distance(from, to);
}

}  // namespace

void CZR_Path::ArrayToList() {
  FreeList();
  PathListNode* last = nullptr;
  for (const PathNode& node : m_nodes) {
    auto* item = new PathListNode{Flipped(node), nullptr, last};
    (last ? last->next : m_pList) = item;
    last = item;
  }
}

void CZR_Path::ListToArray() {
  FreeNodes();
  // Stops at 65535 nodes, the most that the 16-bit count in the resource can express.
  for (const PathListNode* item = m_pList; item && m_nodes.size() < 0xFFFF; item = item->next) {
    m_nodes.push_back(Flipped(item->node));
  }
}

void CZR_Path::UpdateTangents(PathListNode* item) {
  if (!item) return;
  PathNode& p = item->node;
  PathListNode* before = item->previous;
  PathListNode* after = item->next;
  if (before && after) {
    PathNode& a = before->node;
    const PathNode& b = after->node;
    const float alpha = Direction(a, p);
    const float beta = Direction(p, b);
    // The tangent lies midway between the two chords. With chords at 0 and 1 radian it points at
    // 0.5, so inAngle is 0.5 and outAngle is -0.5.
    const float mean = (alpha + beta) / 2.0f;
    p.inAngle = mean - alpha;
    p.outAngle = mean - beta;
    p.inTangent = std::tan(p.inAngle);
    p.outTangent = std::tan(p.outAngle);
    p.chordDirection = beta;
    a.chordDirection = alpha;
    a.chordLength = Distance(a, p);
    p.chordLength = Distance(p, b);
  }
  if (after && after->next) {
    PathNode& b = after->node;
    // The next node keeps its tangent direction, which is its leaving chord plus outAngle; only
    // its angle to the moved arriving chord is worked out again.
    b.inAngle = Direction(b, after->next->node) + b.outAngle - Direction(p, b);
    b.inTangent = std::tan(b.inAngle);
    // Needed when the item is the first node, because the block for two neighbours did not run.
    AimChord(p, b);
  }
  if (before && before->previous) {
    PathNode& a = before->node;
    // The mirror case: the previous node's tangent direction, taken from its arriving chord, stays
    // fixed while its leaving chord moves.
    a.outAngle = Direction(before->previous->node, a) + a.inAngle - Direction(a, p);
    a.outTangent = std::tan(a.outAngle);
    AimChord(a, p);
  }
}

void CZR_Path::TurnNode(PathListNode* item, float angle) {
  if (!item) return;
  // Turning both angles by the same amount keeps one tangent direction through the node, so the
  // curve gets no corner. Angles of 0.5 and -0.5 turned by 0.1 become 0.6 and -0.4; the chords do
  // not change because the node stays in place.
  item->node.inAngle += angle;
  item->node.outAngle += angle;
  item->node.inTangent = std::tan(item->node.inAngle);
  item->node.outTangent = std::tan(item->node.outAngle);
}

PathListNode* CZR_Path::PickNode(POINT point, float scaleX, float scaleY, std::int32_t half) const {
  for (PathListNode* item = m_pList; item; item = item->next) {
    if (InPickSquare(point, scaleX * item->node.x, scaleY * item->node.y, half)) return item;
  }
  return nullptr;
}

float CZR_Path::ComputeLength() {
  if (!m_pList || !m_pList->next) return 0.0f;
  m_totalLength = 0.0f;
  for (PathListNode* item = m_pList; item->next; item = item->next) {
    PathNode& node = item->node;
    // The chord is measured from the positions, not taken from chordLength, so the result does not
    // depend on UpdateTangents having run. The last node's segment length is left alone.
    node.segmentLength = SegmentArcLength(Distance(node, item->next->node), node.outTangent, item->next->node.inTangent);
    m_totalLength += node.segmentLength;
  }
  return m_totalLength;
}

void CZR_Path::FreeNodes() { m_nodes.clear(); }

void CZR_Path::FreeList() {
  while (m_pList) {
    // Read before the delete, as the link goes with the node. The list head ends up null, which
    // ArrayToList relies on when there are no nodes to add.
    PathListNode* next = m_pList->next;
    delete m_pList;
    m_pList = next;
  }
}
