// The level's motion groups turn, swing and follow their paths once per game update.
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelMotion.h"
#include "Kernel/ZR_MotionGroup.h"
#include "ZR_FramePass.h"

namespace FramePass {

void UpdateLevelMotion(CZR_GameMainFrame& frame, float dt) {
  if (!frame.m_pLevel) return;
  CPtrArray<CZR_MotionGroup>& groups = frame.m_pLevel->MotionGroups();
  for (std::uint16_t i = 0; i < groups.m_nCount; ++i) {
    if (CZR_MotionGroup* group = groups.m_ppItems[i]) ::UpdateLevelMotion(*group, dt);
  }
}

}  // namespace FramePass
