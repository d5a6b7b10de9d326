// The game's trigger actions: the handlers of the level triggers' conditions and actions,
// given to the trigger server under their "Aut_" names. Each sets its element's done flag
// when it has finished; an object parameter that names no object, a motion-group index
// that names no group and a missing parameter are the level's faults, which the handlers
// survive (the object ones count as a vanished object where that means something).
#pragma once

#include "Kernel/ZR_TriggerServer.h"

class CZR_GameObject;

// The handlers in the order of kTriggerActionNames.
TriggerActionTable GameTriggerActions();

// What the handlers read of an element's parameters: only those it has, an object only
// where the trigger server bound one, a value only where the parameter kept its cell.
struct TriggerArgs {
  const CZR_EventAction& action;
  TriggerParam* params;

  bool Has(std::uint32_t i) const { return params && i < action.ParamCount(); }
  std::uint32_t Code(std::uint32_t i) const { return Has(i) ? params[i].code : 0; }
  CZR_GameObject* Object(std::uint32_t i) const {
    return Has(i) && params[i].object ? static_cast<CZR_GameObject*>(params[i].value) : nullptr;
  }
  TriggerCell* Cell(std::uint32_t i) const { return Has(i) ? params[i].cell.get() : nullptr; }
};

// Every done flag of the trigger's elements and its conditions-done flag cleared: from the
// next frame it waits for its conditions again and then repeats its actions.
void RearmTrigger(CZR_Trigger& trigger);

// The handlers, one per trigger-action name.
void Aut_Ev_Time(CZR_TriggerServer&, float ms, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Destroy_Ob(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyObjectOR(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Trg_EvnImpact(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Trg_Activation(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Trg_SwitchActivation(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Shot_Plazma_Gun(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_OrderDest(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyOrderAll(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyOrderAndDestBrick(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyOrderAndFlareBrick(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_MovePath(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyPath(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_DestroyObject(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_ImpactBrick(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Trg_Reload(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
void Aut_Trg_DropBadPrize(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*);
