// The trigger actions on single objects: halting or releasing a path, dropping it, putting
// an object out of play and striking it.
#include "Kernel/ZR_GameObject.h"
#include "automats/BrickData.h"
#include "automats/TriggerActions.h"

namespace {

constexpr std::uint32_t kHaltCode = 128;
constexpr std::uint32_t kHaltAtCode = 256;

}  // namespace

void Aut_MovePath(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  const TriggerArgs args{action, params};
  BrickData* data = BrickDataOf(args.Object(1));
  if (!data) return;
  const std::uint32_t code = args.Code(0);
  data->halted = code == kHaltCode || code == kHaltAtCode;
}

void Aut_DestroyPath(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  if (CZR_GameObject* object = TriggerArgs{action, params}.Object(0)) object->m_pPath = nullptr;
}

void Aut_DestroyObject(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  CZR_GameObject* object = TriggerArgs{action, params}.Object(0);
  BrickData* data = BrickDataOf(object);
  if (data && object->m_active) data->outOfPlay = true;
}

// The hits add up in 16 bits, as the record holds them.
void Aut_ImpactBrick(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  action.m_done = true;
  const TriggerArgs args{action, params};
  BrickData* data = BrickDataOf(args.Object(0));
  const TriggerCell* hits = args.Cell(1);
  if (!data || !hits) return;
  data->pendingHits = static_cast<std::uint16_t>(data->pendingHits + static_cast<std::uint16_t>(hits->bits));
}
