// A meteor against a brick or a creature: what it strikes breaks and the meteor blows up.
#include "Kernel/ZR_GameObject.h"
#include "automats/Automat_Meteor.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureHooks.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"

namespace {

constexpr std::uint16_t kMeteorHits = 20;

CZR_GameObject* StruckOwner(CPhysBody* body, CPhysBody* member) {
  CPhysBody* struck = member ? member : body;
  return struck ? static_cast<CZR_GameObject*>(struck->GetOwner()) : nullptr;
}

bool Has(const CZR_GameObject* object, std::uint32_t flag) { return (object->Block()->flags & flag) != 0; }

// A crushable brick leaves play; any other crushable object is a creature, which is hit.
void Crush(CZR_GameObject* object) {
  if (BrickData* brick = BrickDataOf(object)) {
    brick->outOfPlay = true;
  } else {
    MarkCreatureHit(object);
  }
}

void Hit(CZR_GameObject* object) {
  if (BrickData* brick = BrickDataOf(object)) brick->pendingHits = kMeteorHits;
}

}  // namespace

void OnMeteorHit(PhysContact* contact) {
  CZR_GameObject* first = StruckOwner(contact->pBody1, contact->pMember1);
  CZR_GameObject* second = StruckOwner(contact->pBody2, contact->pMember2);
  if (!first || !second) return;
  CZR_GameObject* meteor = nullptr;
  if (Has(second, OBJF_CRUSHABLE)) {
    Crush(second);
    meteor = first;
  } else if (Has(first, OBJF_CRUSHABLE)) {
    Crush(first);
    meteor = second;
  } else if (Has(second, OBJF_BRICK)) {
    Hit(second);
    meteor = first;
  } else if (Has(first, OBJF_BRICK)) {
    Hit(first);
    meteor = second;
  } else {
    return;
  }
  if (MeteorData* data = MeteorDataOf(meteor)) EndMeteorOnContact(meteor, *data);
}
