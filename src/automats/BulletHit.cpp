// A projectile against a brick or a creature: the decision table of who takes hits and
// which projectile ends.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "automats/BrickData.h"
#include "automats/BulletData.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureHooks.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysMaterial.h"

namespace {

constexpr std::uint16_t kShellHits = 10;
constexpr std::uint16_t kProjectileHits = 3;

// The body as struck: the compound member when the contact records one.
CPhysBody* Struck(CPhysBody* body, CPhysBody* member) { return member ? member : body; }

CZR_GameObject* OwnerOf(const CPhysBody* body) {
  return body ? static_cast<CZR_GameObject*>(body->GetOwner()) : nullptr;
}

bool Is(const CPhysBody* body, const CZR_GameMainFrame& frame, GameMaterial material) {
  // A body counts as made of a material when its material index equals the one the frame stores
  // for that slot; a body without a material matches none.
  return body->m_pMaterial && static_cast<std::int32_t>(body->m_pMaterial->m_index) == frame.m_Materials[material];
}

void MarkHit(CZR_GameObject* projectile) {
  if (BulletData* data = BulletDataOf(projectile)) data->hit = true;
}

// The brick takes the projectile's hits unless it is a barrier piece, which projectiles
// pass through.
void Strike(BrickData& brick, const BulletData& projectile) {
  // The hits are assigned, not added, so a later strike replaces hits that are still pending.
  if (!brick.barrierPiece) brick.pendingHits = projectile.heavy ? kShellHits : kProjectileHits;
}

}  // namespace

void OnBulletHit(PhysContact* contact) {
  CPhysBody* body1 = Struck(contact->pBody1, contact->pMember1);
  CPhysBody* body2 = Struck(contact->pBody2, contact->pMember2);
  CZR_GameObject* owner1 = OwnerOf(body1);
  CZR_GameObject* owner2 = OwnerOf(body2);
  if (!owner1 || !owner2 || !owner1->m_pFrame) return;
  const CZR_GameMainFrame& frame = *owner1->m_pFrame;
  // Creatures are handled before the search for a projectile. The other owner is marked as hit
  // only if it has a projectile record, so a creature touching something else ends nothing there.
  if (Is(body1, frame, kMaterialEnemy) || Is(body2, frame, kMaterialEnemy)) {
    const bool firstIsCreature = Is(body1, frame, kMaterialEnemy);
    MarkCreatureHit(firstIsCreature ? owner1 : owner2);
    MarkHit(firstIsCreature ? owner2 : owner1);
    return;
  }
  CZR_GameObject* projectile = Is(body2, frame, kMaterialBullet) ? owner2 : Is(body1, frame, kMaterialBullet) ? owner1 : nullptr;
  if (!projectile) return;
  BulletData* shot = BulletDataOf(projectile);
  BrickData* brick = BrickDataOf(projectile == owner2 ? owner1 : owner2);
  if (!shot || !brick) return;
  const bool plainLight = shot->kind == kBulletPlain && !shot->heavy;
  // Destroyable bricks take every projectile here, and undestroyable ones take only light plain
  // shots. A rocket or shell against an undestroyable brick falls through to the end.
  if (!brick->undestroyable || plainLight) {
    if (!brick->body) return;
    Strike(*brick, *shot);
    // Big rockets and shells keep going through the brick they strike, and barrier pieces stop
    // nothing here. Other shots end at their next flight step.
    const bool fliesOn = shot->kind == kBulletBigRocket || shot->heavy || brick->barrierPiece;
    if (!fliesOn) shot->hit = true;
    return;
  }
  if (brick->body) Strike(*brick, *shot);
  // An undestroyable brick stops even the big rocket and the shell, whether or not it still has a
  // body to strike.
  shot->hit = true;
}
