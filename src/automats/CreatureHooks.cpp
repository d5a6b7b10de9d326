// What the ball, the projectiles, the strikers and the physics engine ask of a creature.
#include "Kernel/ZR_GraphRecords.h"
#include "automats/BrickData.h"
#include "automats/CreatureData.h"
#include "automats/CreatureHooks.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

// Position and angles must be copied out before Destroy, because both are read through the body's
// own pointers.
void KillCreatureBody(CZR_GameObject* creature, CreatureData& data) {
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
  // With the pointer cleared, a second call returns at once and other code can see that the body
  // is gone.
  data.body = nullptr;
}

void OnCreatureForce(CPhysBody* body) {
  body->m_angularVelocity.Zero();
  body->m_solverAngular.Zero();
}

// Only raises a flag; the creature's own behaviour acts on it later.
void MarkCreatureHit(CZR_GameObject* creature) {
  if (CreatureData* data = CreatureDataOf(creature)) data->hit = true;
}

bool CreaturePatrolsInPlay(CZR_GameObject* creature) {
  const CreatureData* data = CreatureDataOf(creature);
  return data && data->inPlay && data->patrolling;
}

// False for walkers and for objects without a creature record, so IsZapTarget still accepts those
// when their material is the enemy one. A flyer needs both inPlay and patrolling to count as busy.
bool IsIdleFlyer(CZR_GameObject* creature) {
  const CreatureData* data = CreatureDataOf(creature);
  return data && data->kind == kCreatureFlyer && !(data->inPlay && data->patrolling);
}

void SetCreaturePendingHits(CZR_GameObject* creature, std::uint16_t hits) {
  if (CreatureData* data = CreatureDataOf(creature)) data->pendingHits = hits;
}
