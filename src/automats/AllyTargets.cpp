/*
 * Walks the bodies of the physics world, keeps those that IsZapTarget accepts, and either finds
 * the nearest one or gives hits to those around a point. Both searches go through
 * ForEachZapTarget, which hands each accepted body to a callback and visits nothing when there is
 * no world. Hits go to the body's owner, as a brick when it has brick data and as a creature
 * otherwise.
 */
#include "automats/AllyTargets.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "automats/Automat_Board.h"
#include "automats/BrickData.h"
#include "automats/CreatureHooks.h"
#include "automats/ZapTarget.h"
#include "physics/PhysBody.h"
#include "physics/PhysWorld.h"

namespace {

CZR_GameObject* OwnerOf(const CPhysBody& body) { return static_cast<CZR_GameObject*>(body.GetOwner()); }

template <typename Visit>
void ForEachZapTarget(const CZR_GameMainFrame& frame, Visit&& visit) {
  if (!frame.m_pWorld) return;
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (body && IsZapTarget(frame, *body)) visit(*body);
  }
}

}  // namespace

NearestZap NearestZapTarget(const CZR_GameMainFrame& frame, const CVector4& from, float within) {
  NearestZap nearest;
  float best = within;
  ForEachZapTarget(frame, [&](const CPhysBody& body) {
    ++nearest.targets;
    CVector4 at = *body.m_pPosition;
    const float distance = CVector4{at.x - from.x, at.y - from.y, at.z - from.z, 0.0f}.Length();
    // The comparison is strict, so a target exactly at the limit is out of reach.
    if (!(distance < best)) return;
    best = distance;
    nearest.owner = OwnerOf(body);
    nearest.position = at;
  });
  return nearest;
}

void SetPendingHits(CZR_GameObject* target, std::uint16_t hits) {
  if (BrickData* brick = BrickDataOf(target)) {
    brick->pendingHits = hits;
  } else {
    SetCreaturePendingHits(target, hits);
  }
}

void StrikeZapTargetsAround(const CZR_GameMainFrame& frame, float x, float z, float halfSide, std::uint16_t hits) {
  ForEachZapTarget(frame, [&](const CPhysBody& body) {
    // The world keeps the bounds relative to its grid's corner.
    const CVector4& corner = body.m_pWorld->m_gridMin;
    const float* box = body.m_bounds;
    const float minX = box[0] + corner.x, maxX = box[1] + corner.x;
    const float minZ = box[4] + corner.z, maxZ = box[5] + corner.z;
    // The edges must overlap, not just touch: on x, with the point at 50 and a half side of 10, a
    // box from 60 to 70 is missed and one from 59 is reached.
    if (x + halfSide > minX && x - halfSide < maxX && z + halfSide > minZ && z - halfSide < maxZ) {
      SetPendingHits(OwnerOf(body), hits);
    }
  });
}

bool PaddleInNormalPlay() { return BoardObject && BoardObject->m_state == kBoardInPlay; }
