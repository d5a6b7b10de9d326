// What the homing rockets aim at, and the spread of unaimed shots.
#include <cfloat>
#include <cmath>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "automats/BrickData.h"
#include "automats/BulletRules.h"
#include "automats/CreatureHooks.h"
#include "automats/ZapTarget.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

std::int32_t MaterialOf(const CPhysBody& body) {
  return body.m_pMaterial ? static_cast<std::int32_t>(body.m_pMaterial->m_index) : -1;
}

bool Is(const CZR_GameMainFrame& frame, const CPhysBody& body, GameMaterial material) {
  return MaterialOf(body) == frame.m_Materials[material];
}

CZR_GameObject* OwnerOf(const CPhysBody& body) { return static_cast<CZR_GameObject*>(body.GetOwner()); }

// A brick the big rocket may dive onto: no barrier piece, container or undestroyable brick.
bool IsBigRocketTarget(const CZR_GameMainFrame& frame, const CPhysBody& body) {
  const BrickData* brick = BrickDataOf(OwnerOf(body));
  if (brick && (brick->barrierPiece || brick->container)) return false;
  return !(Is(frame, body, kMaterialOrder) && brick && brick->undestroyable);
}

// The highest of the bodies that pass the filter. Heights are compared as they are, so that
// a body sunk below the ground never wins over one above it.
template <typename Filter>
BodyTarget Highest(const CZR_GameMainFrame& frame, Filter&& filter) {
  BodyTarget target;
  if (!frame.m_pWorld) return target;
  float best = -FLT_MAX;
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body || !OwnerOf(*body) || !filter(*body, target.owner != nullptr)) continue;
    const CVector4& at = *body->m_pPosition;
    if (at.y <= best) continue;
    best = at.y;
    target.owner = OwnerOf(*body);
    target.position = at;
  }
  return target;
}

bool Skipped(bool candidateFound) { return candidateFound && crt::rand() % 3 == 2; }

}  // namespace

bool IsZapTarget(const CZR_GameMainFrame& frame, const CPhysBody& body) {
  CZR_GameObject* owner = OwnerOf(body);
  if (!owner) return false;
  const BrickData* brick = BrickDataOf(owner);
  if (Is(frame, body, kMaterialStone)) return !(brick && (brick->barrierPiece || brick->container));
  if (Is(frame, body, kMaterialOrder)) return !(brick && brick->undestroyable);
  if (Is(frame, body, kMaterialEnemy)) return !IsIdleFlyer(owner);
  return false;
}

BodyTarget HighestZapTarget(const CZR_GameMainFrame& frame, bool skipping) {
  return Highest(frame, [&frame, skipping](const CPhysBody& body, bool candidateFound) {
    return IsZapTarget(frame, body) && !(skipping && Skipped(candidateFound));
  });
}

BodyTarget HighestBigRocketTarget(const CZR_GameMainFrame& frame) {
  return Highest(frame, [&frame](const CPhysBody& body, bool candidateFound) {
    if (!Is(frame, body, kMaterialStone) && !Is(frame, body, kMaterialOrder)) return false;
    // The skip is drawn before the exclusions.
    if (Skipped(candidateFound)) return false;
    return IsBigRocketTarget(frame, body);
  });
}

CVector4 RandomShotDirection() {
  const float spread = std::tan(0.2f) * 160.0f;
  const float x = static_cast<float>(crt::rand() % 100 - 50) * 0.01f * spread;
  const float y = static_cast<float>(crt::rand() % 100) * 0.01f * spread;
  CVector4 direction{x, y, -160.0f, 0.0f};
  direction.Normalize();
  return direction;
}
