/*
 * Supplies the trigger handlers as a table matched to their names by position, and resets triggers
 * for another run.
 */
#include "automats/TriggerActions.h"

TriggerActionTable GameTriggerActions() {
  return {
      &Aut_Ev_Time,
      &Aut_Destroy_Ob,
      &Aut_Trg_Activation,
      &Aut_OrderDest,
      &Aut_MovePath,
      &Aut_DestroyPath,
      &Aut_DestroyObject,
      &Aut_ImpactBrick,
      &Aut_DestroyOrderAll,
      &Aut_DestroyObjectOR,
      &Aut_DestroyOrderAndDestBrick,
      &Aut_DestroyOrderAndFlareBrick,
      &Aut_Trg_SwitchActivation,
      &Aut_Trg_EvnImpact,
      &Aut_Trg_Reload,
      &Aut_Shot_Plazma_Gun,
      &Aut_Trg_DropBadPrize,
  };
}

void RearmTrigger(CZR_Trigger& trigger) {
  for (std::vector<TriggerElement>* list : {&trigger.m_conditions, &trigger.m_actions}) {
    for (TriggerElement& element : *list) {
      // Only the flags are cleared: parameter cells keep their values, so a handler that counts in
      // one must reset it itself.
      if (element.action) element.action->m_done = false;
    }
  }
  trigger.m_conditionsMet = 0;
}
