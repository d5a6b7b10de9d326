#include "automats/LevelBodies.h"

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Level.h"
#include "physics/PhysBody.h"

CPhysBody* BodyOfObject(const CZR_GameObject* object) {
  const auto* data = object ? dynamic_cast<const BodyAutomatData*>(object->m_pAutomatData) : nullptr;
  return data ? data->body : nullptr;
}

void AssignMotionCollisionGroups(CZR_Level& level) {
  CPtrArray<CZR_MotionGroup>& groups = level.MotionGroups();
  for (std::uint16_t g = 0; g < groups.m_nCount; ++g) {
    const std::uint32_t number = TakeMotionCollisionGroup();
    const CPtrArray<CZR_GameObject>& objects = *groups.m_ppItems[g]->m_pObjects;
    for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
      if (CPhysBody* body = BodyOfObject(objects.m_ppItems[i])) {
        body->m_group = static_cast<std::int32_t>(number);
        body->m_pIntegrator = &CPhysBody::IntegrateNone;
      }
    }
  }
}
