// An explosion's sphere against a brick, a machine or a creature: the struck object takes
// 10 pending hits, and a brick applies them at once, silently for an undestroyable one. A is
// the owner of the contact's second body and B that of its first, each the body itself
// rather than its compound's root; nothing happens unless both have an owner.
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "automats/BrickData.h"
#include "automats/BrickHit.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureData.h"
#include "automats/Exploshion_Automat.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"

namespace {

constexpr std::uint16_t kExplosionHits = 10;

CZR_GameObject* OwnerOf(const CPhysBody* member, const CPhysBody* body) {
  const CPhysBody* own = member ? member : body;
  return own ? static_cast<CZR_GameObject*>(own->GetOwner()) : nullptr;
}

// The explosion's record, when the object is a live explosion.
const ExplosionData* LiveExplosion(CZR_GameObject* object) {
  return (object->Block()->flags & OBJF_EXPLOSION) ? ExplosionDataOf(object) : nullptr;
}

// Hits reach only objects whose behaviour keeps a brick or a creature record: the flag bits
// alone do not say whose record an object holds, and another layout must not be written at
// its place. A creature dies of them in its next frame.
void Strike(const ExplosionData& explosion, CZR_GameObject* target) {
  if (CreatureData* creature = CreatureDataOf(target)) {
    creature->pendingHits = kExplosionHits;
    return;
  }
  BrickData* data = BrickDataOf(target);
  if (!data) return;
  if (!(target->Block()->flags & OBJF_BRICK)) {
    data->pendingHits = kExplosionHits;
    return;
  }
  if (explosion.waterOnly && !data->water) return;
  data->pendingHits = kExplosionHits;
  data->muteNextHit = true;
  const CZR_GameMainFrame* frame = target->m_pFrame;
  BrickHit(target->m_pAutomat, target, frame ? frame->m_fFrameTime : 0.0f);
}

}  // namespace

void OnExplosionContact(PhysContact* contact) {
  if (!contact) return;
  CZR_GameObject* a = OwnerOf(contact->pMember2, contact->pBody2);
  CZR_GameObject* b = OwnerOf(contact->pMember1, contact->pBody1);
  if (!a || !b) return;
  if (const ExplosionData* explosion = LiveExplosion(a)) {
    Strike(*explosion, b);
  } else if (const ExplosionData* other = LiveExplosion(b)) {
    Strike(*other, a);
  }
}
