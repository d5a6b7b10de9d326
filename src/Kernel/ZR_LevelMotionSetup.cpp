// The level's motion groups taking their paths before the level's objects are made.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelMotion.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_PathServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

constexpr float kFirstStep = 0.01f;

CZR_PathServer* PathServerOf(CZR_GameMainFrame* frame) {
  return frame && frame->m_pResourceServer ? frame->m_pResourceServer->PathServer() : nullptr;
}

}  // namespace

void CZR_Level::PrepareMotionGroups() {
  CZR_PathServer* paths = PathServerOf(m_pFrame);
  for (std::uint16_t i = 0; i < m_motionGroups.m_nCount; ++i) {
    CZR_MotionGroup& group = *m_motionGroups.m_ppItems[i];
    MotionGroupBlock& block = group.m_block;
    // A group without a path is skipped whole, so it gets no first step here either.
    if (block.pathId == kNoResource) continue;
    group.m_pPath = paths ? paths->GetPath(block.pathId) : nullptr;
    if (group.m_pPath) PointInPathPlane(group.m_pPath->m_plane, block.position, block.anchor);
    // A step of 0.01 ms gives a turning group its rotation matrix before any object joins it. The
    // progress made on the path is then cleared, while the tiny change of angle stays.
    UpdateLevelMotion(group, kFirstStep);
    block.progress = PathState{};
  }
}
