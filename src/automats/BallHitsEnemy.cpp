// A ball against a creature: the creature dies and the ball turns back from it.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "physics/PhysContact.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr int kCreatureDying = 5;

// A creature's record: the blob fields it shares with the bricks, without being a brick.
BlobShadowData* CreatureDataOf(CZR_GameObject* object) {
  if (!(object->Block()->flags & OBJF_CRUSHABLE) || BrickDataOf(object)) return nullptr;
  return dynamic_cast<BlobShadowData*>(object->m_pAutomatData);
}

// The kernel places the creature from its block from now on.
void KillBody(CZR_GameObject* creature, BlobShadowData& data) {
  if (!data.body) return;
  const CVector4& at = *data.body->m_pPosition;
  GameObjectBlock* block = creature->Block();
  block->position[0] = at.x;
  block->position[1] = at.y;
  block->position[2] = at.z;
  const CVector4 angles = MatrixToEuler(*data.body->m_pMatrix);
  block->angles[0] = angles.x;
  block->angles[1] = angles.y;
  block->angles[2] = angles.z;
  block->flags &= ~(OBJF_CRUSHABLE | OBJF_MATRIX_SET | OBJF_BODY_MATRIX);
  if (creature->m_pMaterial) creature->m_pMaterial->material.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
  data.body->Destroy();
  data.body = nullptr;
}

float Jitter() { return static_cast<float>(crt::rand() % 100 - 50) * 0.001f; }

}  // namespace

void OnBallHitsEnemy(PhysContact* contact) {
  if (!contact) return;
  CZR_GameObject* owner1 = BodyOwner(contact->pMember1 ? contact->pMember1 : contact->pBody1);
  CZR_GameObject* owner2 = BodyOwner(contact->pMember2 ? contact->pMember2 : contact->pBody2);
  if (!owner1 || !owner2) return;
  CZR_GameObject* creature = owner2;
  CZR_GameObject* ball = owner1;
  CVector4 n = contact->normal.Negate();
  if (!CreatureDataOf(owner2)) {
    creature = owner1;
    ball = owner2;
    n = contact->normal;
  }
  BlobShadowData* creatureData = CreatureDataOf(creature);
  BallData* ballData = BallDataOf(ball);
  if (!creatureData || !ballData) return;
  creature->m_state = kCreatureDying;
  StopSoundChannel(creature);
  KillBody(creature, *creatureData);
  CVector4& direction = ballData->direction;
  const float d = n.Dot(direction);
  if (d >= 0.0f) return;
  direction -= n * (2.0f * d);
  direction.y = 0.0f;
  direction.x += Jitter();
  direction.z += Jitter();
  direction.Normalize();
}
