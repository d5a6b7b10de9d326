#include "automats/BrickData.h"
#include "automats/BrickHit.h"

void LeavePlay(CZR_GameObject* brick, BrickData& data) {
  for (const ChildSlot& slot : brick->m_children) {
    if (slot.present && slot.child) slot.child->DeactivateTree();
  }
  data.leaving = true;
  // No marker stands in for the group: whoever reads the group of a leaving brick finds none.
  data.motionGroup = nullptr;
  data.leaveDirection.Zero();
}
