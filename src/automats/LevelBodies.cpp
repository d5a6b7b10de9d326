/*
 * Finds physics bodies through the level's object lists and rewrites how they move. Both passes go
 * through BodyOfObject and skip objects that have no body. The compound pass collects a list's
 * bodies, has the world join them, then picks integrators by who moves the root's owner; the
 * motion group pass writes a collision number and an integrator to each body directly.
 */
#include "automats/LevelBodies.h"

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Level.h"
#include "physics/PhysBody.h"
#include "physics/PhysWorld.h"

namespace {

// A compound moved by its object's path or motion group takes no motion from the physics.
bool MovedFromOutside(const CPhysBody& root) {
  // A root with no owner counts as not moved from outside, so its compound settles.
  const auto* owner = static_cast<const CZR_GameObject*>(root.GetOwner());
  return owner && (owner->m_pPath || owner->Block()->motionGroup != kNoGroup);
}

void GlueCompound(const CPtrArray<CZR_GameObject>& objects, CPhysWorld& world) {
  CPtrArrayEx bodies(10, 10);
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    if (CPhysBody* body = BodyOfObject(objects.m_ppItems[i])) bodies.Add(body);
  }
  CPhysBody* root = world.MakeCompound(bodies);
  if (!root) return;
  if (!MovedFromOutside(*root)) {
    root->m_pIntegrator = &CPhysBody::IntegrateSettling;
    return;
  }
  // The root is whatever MakeCompound returned, so it is set on its own rather than left to the
  // loop over the collected bodies.
  root->m_pIntegrator = &CPhysBody::IntegrateNone;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    static_cast<CPhysBody*>(bodies.m_ppItems[i])->m_pIntegrator = &CPhysBody::IntegrateNone;
  }
}

}  // namespace

CPhysBody* BodyOfObject(const CZR_GameObject* object) {
  // Data of another type, or no data, casts to null, so objects without a body need no separate
  // test.
  const auto* data = object ? dynamic_cast<const BodyAutomatData*>(object->m_pAutomatData) : nullptr;
  return data ? data->body : nullptr;
}

void MakeLevelCompounds(CZR_Level& level, CPhysWorld& world) {
  CPtrArray<CPtrArray<CZR_GameObject>>& lists = level.CompoundLists();
  for (std::uint16_t i = 0; i < lists.m_nCount; ++i) {
    if (lists.m_ppItems[i]) GlueCompound(*lists.m_ppItems[i], world);
  }
}

void AssignMotionCollisionGroups(CZR_Level& level) {
  CPtrArray<CZR_MotionGroup>& groups = level.MotionGroups();
  for (std::uint16_t g = 0; g < groups.m_nCount; ++g) {
    // Taken once per group, before its objects are visited; taking it inside the inner loop would
    // give each body a different group.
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
