// The trigger conditions: a time, an object gone from play (alone, or enough by itself),
// and an undestroyable brick or switch struck.
#include "Kernel/ZR_GameObject.h"
#include "automats/BrickData.h"
#include "automats/TriggerActions.h"

namespace {

bool Gone(const CZR_GameObject* object) { return !object || !object->m_active; }

}  // namespace

// The running time lives in the second parameter, so a re-armed trigger times again from 0.
void Aut_Ev_Time(CZR_TriggerServer&, float ms, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  const TriggerArgs args{action, params};
  const TriggerCell* seconds = args.Cell(0);
  TriggerCell* running = args.Cell(1);
  if (!seconds || !running) return;
  running->number += ms;
  if (!(seconds->number * 1000.0f <= running->number)) return;
  running->number = 0.0f;
  action.m_done = true;
}

void Aut_Destroy_Ob(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  if (Gone(TriggerArgs{action, params}.Object(0))) action.m_done = true;
}

// Met for the whole trigger: its actions run from the next frame whatever the others say.
void Aut_DestroyObjectOR(CZR_TriggerServer&, float, CZR_Trigger& trigger, CZR_EventAction& action,
                         TriggerParam* params) {
  if (!Gone(TriggerArgs{action, params}.Object(0))) return;
  action.m_done = true;
  trigger.m_conditionsMet = 1;
}

void Aut_Trg_EvnImpact(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  BrickData* data = BrickDataOf(TriggerArgs{action, params}.Object(0));
  if (!data || !data->impactReported) return;
  data->impactReported = false;
  action.m_done = true;
}
