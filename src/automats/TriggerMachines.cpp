// The trigger actions that work the machines: switching an object on or off (a machine's
// running sound with it, the bore sent to its work), and loading a plasma gun.
#include <cfloat>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_Operators.h"
#include "Kernel/ZR_StartUpState.h"
#include "automats/BrickData.h"
#include "automats/BrickSounds.h"
#include "automats/TriggerActions.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"

namespace {

constexpr std::uint16_t kMachineLoopEvent = 11;
constexpr float kAboveTarget = 20.0f;
constexpr float kBoreTravelSpeed = 0.005f;  // units per ms
constexpr std::int32_t kTravelState = 3;

void RunMachineSound(CZR_GameObject* machine, bool on) {
  CZR_MediaManager* media = machine->m_pFrame ? machine->m_pFrame->m_pMediaManager : nullptr;
  if (!media) return;
  if (on) {
    media->Play(GlobalSoundKey, MakeResourceID(kGameSoundGroup, kMachineLoopEvent), machine,
                &machine->m_soundChannel);
  } else {
    media->StopChannel(&machine->m_soundChannel);
  }
}

bool IsBarrierPiece(const CPhysBody& body) {
  const BrickData* data = BrickDataOf(static_cast<CZR_GameObject*>(body.GetOwner()));
  return data && data->barrierPiece;
}

// The highest owned stone body that is not a piece of the ball barrier; false when none
// stands above the ground. Heights are compared as they are: a body fallen below the
// ground is the lowest of all, never the highest.
bool HighestStone(const CZR_GameMainFrame& frame, CVector4& found) {
  if (!frame.m_pWorld) return false;
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  const std::int32_t stone = frame.m_Materials[kMaterialStone];
  float best = -FLT_MAX;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body || !body->GetOwner() || !body->m_pMaterial) continue;
    if (static_cast<std::int32_t>(body->m_pMaterial->m_index) != stone || IsBarrierPiece(*body)) continue;
    if (body->m_pPosition->y > best) {
      best = body->m_pPosition->y;
      found = *body->m_pPosition;
    }
  }
  return best > 0.0f;
}

// The bore travels to 20 units above the highest brick, or leaves play with none to go to.
void SendBore(CZR_GameObject* bore, BrickData& data) {
  if (!data.body) return;
  CVector4 target;
  if (!HighestStone(*bore->m_pFrame, target)) {
    data.outOfPlay = true;
    return;
  }
  bore->m_state = kTravelState;
  data.travelTarget.Set(target.x, target.y + kAboveTarget, target.z, 1.0f);
  data.body->m_pIntegrator = &CPhysBody::IntegrateNone;
  bore->Block()->switchedOn = 0;
  data.travelDirection = data.travelTarget - *data.body->m_pPosition;
  data.travelDirection.w = 0.0f;
  data.travelDirection.Normalize();
  data.travelSpeed = kBoreTravelSpeed;
}

}  // namespace

// 128 and 256 switch the object off, 64 and every other code on: the operator applied to
// an on switch of 1 with the value 0.
void Aut_Trg_Activation(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  const TriggerArgs args{action, params};
  CZR_GameObject* object = args.Object(0);
  if (!object || !object->m_active) return;
  float on = 1.0f;
  const float off = 0.0f;
  AssignByOperator(args.Code(1), &on, &off);
  GameObjectBlock& block = *object->Block();
  block.switchedOn = on != 0.0f ? 1 : 0;
  if (block.flags & OBJF_MACHINERY) RunMachineSound(object, block.switchedOn != 0);
  BrickData* data = BrickDataOf(object);
  if ((block.flags & OBJF_BORE) && block.switchedOn && data) SendBore(object, *data);
}

void Aut_Trg_SwitchActivation(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action,
                              TriggerParam* params) {
  action.m_done = true;
  CZR_GameObject* object = TriggerArgs{action, params}.Object(0);
  if (!object || !object->m_active) return;
  GameObjectBlock& block = *object->Block();
  block.switchedOn = block.switchedOn ? 0 : 1;
  if (!(block.flags & OBJF_MACHINERY)) return;
  if (block.switchedOn || object->m_soundChannel >= 0) RunMachineSound(object, block.switchedOn != 0);
}

void Aut_Shot_Plazma_Gun(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  const TriggerArgs args{action, params};
  CZR_GameObject* gun = args.Object(0);
  BrickData* data = BrickDataOf(gun);
  const TriggerCell* shots = args.Cell(1);
  if (!data || !shots || !gun->m_active || !(gun->Block()->flags & (OBJF_PLASMA_GUN | OBJF_AIMING_GUN))) return;
  data->shotsPending = shots->integer;
  data->aimTarget.Zero();
}
