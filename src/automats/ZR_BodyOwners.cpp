/*
 * Walks the world's body list and calls the visitor for each body that has an owner, skipping
 * empty entries.
 */
#include "automats/ZR_BodyOwners.h"

#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"

void VisitBodyOwners(const CPhysWorld& world, const CZR_GameMainFrame::BodyOwnerVisitor& visit) {
  const CPtrArrayEx& bodies = world.m_pBodies;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body || !body->GetOwner()) continue;
    // A body without a material is still visited, with -1 as its index.
    const std::int32_t material = body->m_pMaterial ? static_cast<std::int32_t>(body->m_pMaterial->m_index) : -1;
    visit(static_cast<CZR_GameObject*>(body->GetOwner()), material);
  }
}
