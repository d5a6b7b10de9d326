// The motion record of a group of level objects that move together: swinging, turning or
// following a path. Levels store it as a 188-byte self-sized block whose words at 136, 176
// and 184 are placeholders; the path, the work block and the object list live beside the
// block, so reading a block over the record leaves them as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_PathState.h"
#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameObject;
class CZR_Path;

inline constexpr std::uint32_t kMotionGroupBlockSize = 188;

struct MotionGroupBlock {
  std::uint32_t size;
  std::uint32_t colour;  // ARGB; the block has no kind word
  float swingTime;
  float swingLower;  // degrees
  float swingUpper;
  std::uint8_t swingModes[3];
  std::uint8_t orient;  // turn the group to face along its path
  float axis[3];
  CMatrix4 rotation;
  float position[3];
  float angles[3];
  float angularSpeed;
  std::uint32_t motionKind;  // read as 16-bit
  ResourceID pathId;         // type key 16
  std::uint32_t pathPlaceholder;
  PathState progress;
  float anchor[2];  // the path's origin in its plane
  float baseSpeed;
  float speed;
  std::uint32_t workPlaceholder;
  std::uint32_t value180;
  std::uint32_t objectsPlaceholder;
};
static_assert(sizeof(MotionGroupBlock) == kMotionGroupBlockSize && offsetof(MotionGroupBlock, rotation) == 36 &&
              offsetof(MotionGroupBlock, pathId) == 132 && offsetof(MotionGroupBlock, progress) == 140 &&
              offsetof(MotionGroupBlock, baseSpeed) == 168 && offsetof(MotionGroupBlock, objectsPlaceholder) == 184);

inline constexpr std::size_t kMotionWorkSize = 128;

class CZR_MotionGroup {
 public:
  // The block as Init leaves it, the path cleared, a new zeroed work block and a new empty
  // object list (the old ones are freed).
  static void Init(CZR_MotionGroup& group);
  // Clears the path and frees the work block and the object list (not the objects).
  static void Release(CZR_MotionGroup& group);

  MotionGroupBlock m_block{};
  CZR_Path* m_pPath = nullptr;  // the path server's
  std::unique_ptr<std::array<std::uint8_t, kMotionWorkSize>> m_pWork;
  // The group's objects, which their layers own.
  std::unique_ptr<CPtrArray<CZR_GameObject>> m_pObjects;
};
