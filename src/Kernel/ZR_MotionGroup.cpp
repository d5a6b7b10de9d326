/*
 * Sets a motion group to its defaults and later frees what it owns; Init may run on a group
 * already in use, since assigning the new pointers frees the old blocks.
 */
#include "Kernel/ZR_MotionGroup.h"

namespace {

constexpr std::uint32_t kMotionGroupColour = 0xFF447788u;
constexpr std::uint16_t kObjectListUnits = 10;

}  // namespace

void CZR_MotionGroup::Init(CZR_MotionGroup& group) {
  MotionGroupBlock& block = group.m_block;
  const std::uint8_t orient = block.orient;  // the level's block decides it
  // Zeroes each field not set below, which is why orient is saved first and put back.
  block = MotionGroupBlock{};
  block.orient = orient;
  block.size = kMotionGroupBlockSize;
  block.colour = kMotionGroupColour;
  block.swingLower = -30.0f;
  block.swingUpper = 30.0f;
  block.axis[1] = 1.0f;
  block.rotation = CMatrix4::Identity();
  block.motionKind = 1;
  block.pathId = kNoResource;
  block.value180 = 1;
  group.m_pPath = nullptr;
  group.m_pWork = std::make_unique<std::array<std::uint8_t, kMotionWorkSize>>();
  group.m_pObjects = std::make_unique<CPtrArray<CZR_GameObject>>(kObjectListUnits, kObjectListUnits);
}

void CZR_MotionGroup::Release(CZR_MotionGroup& group) {
  group.m_pPath = nullptr;
  group.m_pObjects.reset();
  group.m_pWork.reset();
}
