// The trigger actions that dissolve the level's motion groups: one brick let go, a whole
// group let go with the motion it last gave each brick, a group put out of play, and a group
// that flies apart from its centre.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_MotionGroup.h"
#include "automats/BrickData.h"
#include "automats/BrickHit.h"
#include "automats/TriggerActions.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace {

// The group the first parameter names; null for an index past the level's groups, an empty
// entry, a missing parameter and a frame without a level.
CZR_MotionGroup* GroupOf(CZR_TriggerServer& server, const TriggerArgs& args) {
  const TriggerCell* index = args.Cell(0);
  CZR_Level* level = server.Frame() ? server.Frame()->m_pLevel : nullptr;
  if (!index || !level || index->bits >= level->MotionGroups().m_nCount) return nullptr;
  CZR_MotionGroup* group = level->MotionGroups().m_ppItems[index->bits];
  return group && group->m_pObjects ? group : nullptr;
}

// A compound root weighs what the compound does.
void RestoreMass(CPhysBody& body) {
  if (body.m_flags & PHYS_COMPOUND_ROOT) {
    body.SetMass(body.m_mass, body.m_compoundInertia);
  } else {
    body.SetMass(body.m_baseMass, body.m_baseInertia);
  }
}

// The brick leaves its group and its body becomes an ordinary falling stone again.
void Release(CZR_GameObject& brick, BrickData& data) {
  CPhysBody& body = *data.body;
  data.motionGroup = nullptr;
  body.m_flags |= PHYS_GRAVITY | PHYS_CAN_SLEEP;
  body.m_static = 0;
  RestoreMass(body);
  brick.Block()->motionGroup = kNoGroup;
  const std::int32_t* materials = brick.m_pFrame->m_Materials;
  body.SetMaterial(materials[kMaterialStone]);
  if (data.undestroyable) body.SetMaterial(materials[kMaterialUnDestroy]);
}

// Its own orientation and a collision group no other body has, shared with its compound.
void FreeBody(CPhysBody& body, PhysIntegrator integrator) {
  body.m_pIntegrator = integrator;
  MatrixToQuat(body.m_orientation, *body.m_pMatrix);
  QuatNormalize(body.m_orientation);
  body.SetGroupRecursive(static_cast<std::int32_t>(GlobalCollisionGroupCounter++));
}

}  // namespace

void Aut_OrderDest(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  CZR_GameObject* brick = TriggerArgs{action, params}.Object(0);
  BrickData* data = BrickDataOf(brick);
  if (!data || !data->body) return;
  Release(*brick, *data);
  data->body->Wake();
  FreeBody(*data->body, &CPhysBody::IntegrateRigidBody);
}

// Only the bricks the group still moves: one let go before, or leaving play, keeps what it
// has.
void Aut_DestroyOrderAll(CZR_TriggerServer& server, float, CZR_Trigger&, CZR_EventAction& action,
                         TriggerParam* params) {
  action.m_done = true;
  CZR_MotionGroup* group = GroupOf(server, TriggerArgs{action, params});
  if (!group) return;
  CPtrArray<CZR_GameObject>& objects = *group->m_pObjects;
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    CZR_GameObject* brick = objects.m_ppItems[i];
    BrickData* data = BrickDataOf(brick);
    if (!data || !brick->m_active || !data->body || data->motionGroup != group) continue;
    CPhysBody& body = *data->body;
    Release(*brick, *data);
    if (body.m_flags & PHYS_COMPOUND_MEMBER) {
      body.m_velocity.Zero();
      body.m_angularVelocity.Zero();
      body.m_pIntegrator = &CPhysBody::IntegrateCompoundChild;
      continue;
    }
    body.m_velocity = data->linearVelocity;
    body.m_angularVelocity = data->angularVelocity;
    FreeBody(body, data->container ? &CPhysBody::IntegrateLinearFall : &CPhysBody::IntegrateRigidBody);
  }
  objects.m_nCount = 0;
}

void Aut_DestroyOrderAndDestBrick(CZR_TriggerServer& server, float, CZR_Trigger&, CZR_EventAction& action,
                                  TriggerParam* params) {
  action.m_done = true;
  CZR_MotionGroup* group = GroupOf(server, TriggerArgs{action, params});
  if (!group) return;
  const CPtrArray<CZR_GameObject>& objects = *group->m_pObjects;
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    BrickData* data = BrickDataOf(objects.m_ppItems[i]);
    if (data && objects.m_ppItems[i]->m_active) data->outOfPlay = true;
  }
}

// Waits while the level has no group at the index.
void Aut_DestroyOrderAndFlareBrick(CZR_TriggerServer& server, float, CZR_Trigger&, CZR_EventAction& action,
                                   TriggerParam* params) {
  CZR_MotionGroup* group = GroupOf(server, TriggerArgs{action, params});
  if (!group) return;
  const CPtrArray<CZR_GameObject>& objects = *group->m_pObjects;
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    CZR_GameObject* brick = objects.m_ppItems[i];
    BrickData* data = BrickDataOf(brick);
    if (data && brick->m_active && !data->leaving) LeavePlay(brick, *data);
  }
  action.m_done = true;
}
