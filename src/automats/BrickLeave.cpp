#include "Kernel/ZR_MotionGroup.h"
#include "automats/BrickData.h"
#include "automats/BrickHit.h"
#include "physics/PhysBody.h"

CVector4 OutwardFromGroup(const BrickData& data) {
  CVector4 direction;
  direction.Zero();
  if (!data.motionGroup || !data.body) return direction;
  const CVector4& at = *data.body->m_pPosition;
  const float* centre = data.motionGroup->m_block.position;
  direction.Set(at.x - centre[0], at.y - centre[1], at.z - centre[2], 0.0f);
  return direction.Normalize();
}

void LeavePlay(CZR_GameObject* brick, BrickData& data) {
  for (const ChildSlot& slot : brick->m_children) {
    if (slot.present && slot.child) slot.child->DeactivateTree();
  }
  data.leaving = true;
  // Taken before the group is dropped: a brick that leaves with its body flies outward.
  data.leaveDirection = OutwardFromGroup(data);
  // No marker stands in for the group: whoever reads the group of a leaving brick finds
  // none.
  data.motionGroup = nullptr;
}
