// A ball against a creature: the creature dies and the ball turns back from it.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureData.h"
#include "physics/PhysContact.h"
#include "platform/crt/crt.h"

namespace {

// A creature still in play carries OBJF_CRUSHABLE until its body is killed.
bool IsLiveCreature(CZR_GameObject* object) {
  // The crush flag and creature data must both be present, so a crushable object of another kind
  // fails the test.
  return (object->Block()->flags & OBJF_CRUSHABLE) && CreatureDataOf(object);
}

// The remainder minus 50 runs from -50 to 49, so the result lies between -0.05 and 0.049.
float Jitter() { return static_cast<float>(crt::rand() % 100 - 50) * 0.001f; }

}  // namespace

void OnBallHitsEnemy(PhysContact* contact) {
  if (!contact) return;
  CZR_GameObject* owner1 = BodyOwner(contact->pMember1 ? contact->pMember1 : contact->pBody1);
  CZR_GameObject* owner2 = BodyOwner(contact->pMember2 ? contact->pMember2 : contact->pBody2);
  if (!owner1 || !owner2) return;
  // The contact may name the pair in either order. The second owner is tried as the creature
  // first; if it is not one, the roles swap and the normal keeps its sign, so n has the same sense
  // towards the ball either way.
  CZR_GameObject* creature = owner2;
  CZR_GameObject* ball = owner1;
  CVector4 n = contact->normal.Negate();
  if (!IsLiveCreature(owner2)) {
    creature = owner1;
    ball = owner2;
    n = contact->normal;
  }
  CreatureData* creatureData = IsLiveCreature(creature) ? CreatureDataOf(creature) : nullptr;
  BallData* ballData = BallDataOf(ball);
  if (!creatureData || !ballData) return;
  creature->m_state = kCreatureDying;
  StopSoundChannel(creature);
  KillCreatureBody(creature, *creatureData);
  CVector4& direction = ballData->direction;
  const float d = n.Dot(direction);
  // The ball is already leaving along n, and mirroring it now would send it back in. The creature
  // has died all the same.
  if (d >= 0.0f) return;
  // Mirrors the direction about the contact plane: with n (0, 0, 1) and direction (0.6, 0, -0.8),
  // d is -0.8 and the result is (0.6, 0, 0.8).
  direction -= n * (2.0f * d);
  direction.y = 0.0f;
  direction.x += Jitter();
  direction.z += Jitter();
  // Dropping y and adding jitter change the length, so it is brought back to 1.
  direction.Normalize();
}
