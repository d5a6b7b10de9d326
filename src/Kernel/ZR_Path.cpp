/*
 * Reads and writes the path resource and supplies the Hermite maths for its segments. Load fills
 * the node array from the stream, while Save rebuilds that array from the edit list before writing
 * it. The field order in Load and ReadNode must stay the same as in Save.
 */
#include "Kernel/ZR_Path.h"

#include <cmath>
#include <cstring>

#include "Kernel/ZR_BoundedReader.h"
#include "Kernel/ZR_EditHelpers.h"

namespace {

constexpr char kPathMagic[4] = {'P', 'A', 'T', 'H'};

bool ReadNode(CZR_BoundedReader& in, PathNode& node) {
  float* fields[] = {&node.x,          &node.y,          &node.inAngle,      &node.outAngle,
                     &node.inTangent,  &node.outTangent, &node.speedPercent, &node.segmentLength,
                     &node.chordLength, &node.chordDirection};
  for (float* field : fields) {
    if (!in.F32(*field)) return false;
  }
  return true;
}

}  // namespace

float HermiteOffset(float a, float b, float s) {
  // The cubic that is 0 at both ends with slopes a and b there. For a = 1, b = -1 and s = 0.5 it
  // gives 0 - 0.25 + 0.5 = 0.25.
  return s * s * s * (a + b) - s * s * (b + 2.0f * a) + s * a;
}

float HermiteSlope(float a, float b, float s) {
  return a + 3.0f * s * s * (a + b) - 2.0f * s * (b + 2.0f * a);
}

float SegmentArcLength(float chord, float a, float b) {
  // A chord of 0 would make the step 0 and the loop endless; put this way round, the test also
  // turns away a NaN.
  if (!(chord > 0.0f)) return 0.0f;
  const float delta = chord * 0.00001f;
  float length = 0.0f;
  float u = delta;
  do {
    const float rise = chord * (HermiteOffset(a, b, u / chord) - HermiteOffset(a, b, (u - delta) / chord));
    length += std::sqrt(delta * delta + rise * rise);
    u += delta;
  } while (u <= chord);
  return length;
}

void RotatePoint2D(float angle, float& x, float& y) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Held apart because the next line still needs the old x.
  const float turnedX = x * c - y * s;
  y = x * s + y * c;
  x = turnedX;
}

CZR_Path::~CZR_Path() { FreeList(); }

bool CZR_Path::Load(std::FILE* stream, std::uint32_t size) {
  CZR_BoundedReader in(stream, size);
  char magic[4];
  if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, kPathMagic, sizeof magic) != 0) return false;
  // A wrong magic leaves the old path untouched; a failure from here on leaves it without nodes.
  FreeNodes();
  std::uint16_t count = 0;
  if (!in.U16(count) || !in.F32(m_totalLength) || !in.U32(m_plane) || !in.U32(m_reserved)) return false;
  for (float& coordinate : m_origin) {
    if (!in.F32(coordinate)) return false;
  }
  // Tested before the nodes are allocated: 100 bytes left hold two nodes of 40, so a count of 3 is
  // refused.
  if (!in.U8(m_useOrigin) || in.Remaining() / sizeof(PathNode) < count) return false;
  std::vector<PathNode> nodes(count);
  for (PathNode& node : nodes) {
    if (!ReadNode(in, node)) return false;
  }
  m_nodes = std::move(nodes);
  return true;
}

bool CZR_Path::Save(std::FILE* stream) {
  // Lengths come first, as they are set on the edit nodes that ListToArray then copies. The edit
  // list is what gets saved, so it must have been filled beforehand.
  ComputeLength();
  ListToArray();
  if (!stream || !WriteMagic(stream, kPathMagic) || !WriteU16(stream, Count()) || !WriteF32(stream, m_totalLength) ||
      !WriteU32(stream, m_plane) || !WriteU32(stream, m_reserved)) {
    return false;
  }
  for (float coordinate : m_origin) {
    if (!WriteF32(stream, coordinate)) return false;
  }
  if (!WriteU8(stream, m_useOrigin)) return false;
  for (const PathNode& node : m_nodes) {
    for (float field : {node.x, node.y, node.inAngle, node.outAngle, node.inTangent, node.outTangent,
                        node.speedPercent, node.segmentLength, node.chordLength, node.chordDirection}) {
      if (!WriteF32(stream, field)) return false;
    }
  }
  return true;
}
