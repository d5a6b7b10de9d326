// A level trigger: conditions and actions, each an element that names an event action and
// stores its parameters. While active, every frame calls each condition not yet done; once
// all are done it calls each action not yet done, in the same frame; once all of those are
// done the trigger falls silent. Handlers may write the flags themselves (re-arming the
// trigger, or declaring its conditions met).
#pragma once

#include <memory>
#include <vector>

#include "Kernel/ZR_EventAction.h"
#include "Kernel/ZR_TriggerRecords.h"

class CZR_ResourceServer;

// One condition or action: its event action's ID, its stored parameters and, once loaded,
// the event action of its own (null for ID -1).
struct TriggerElement {
  ResourceID eventActionId = kNoResource;
  std::vector<TriggerParam> params;
  std::unique_ptr<CZR_EventAction> action;
};

class CZR_Trigger {
 public:
  // An empty header of kind 90, no elements, flags clear.
  explicit CZR_Trigger(CZR_TriggerServer* server);
  // Withdraws the parameters it published from their named variables, then frees the cells
  // it still holds and its event actions.
  virtual ~CZR_Trigger();
  CZR_Trigger(const CZR_Trigger&) = delete;
  CZR_Trigger& operator=(const CZR_Trigger&) = delete;

  // Binds each element's event action to the server's handler of its handler name.
  virtual void BindHandlers(CZR_TriggerServer* server);
  // One evaluation step; always true. An element without an event action or a handler is
  // never done.
  virtual bool Update(float ms);
  // Reads the header and both element lists from the resource server's block stream, opened
  // by the caller at the trigger. Counts past 65535 or past what the resource holds are
  // fatal.
  virtual void Load(CZR_ResourceServer* resources, ResourceID id);
  // Releases both lists as the destructor does and starts again from an empty header.
  void Reset();

  TriggerHeader m_header{};
  std::uint32_t m_conditionsMet = 0;
  std::vector<TriggerElement> m_conditions;
  std::vector<TriggerElement> m_actions;
  bool m_active = false;
  CZR_TriggerServer* Server() const { return m_pServer; }

 private:
  // Calls every element not done; true when all are done afterwards.
  bool Walk(std::vector<TriggerElement>& elements, float ms);
  void Release();

  CZR_TriggerServer* m_pServer;
};
