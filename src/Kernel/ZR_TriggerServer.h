// The trigger server: the handler table (one slot per trigger-action name of the archive),
// the level's triggers (one slot per trigger resource), their loading with their event
// actions and the binding of their parameters to game objects, forms and named variables.
// Made once at start-up, after the name server and the resource server; making it also
// resolves the well-known IDs. It owns every trigger in its slots.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_NamedVariable.h"
#include "Kernel/ZR_Trigger.h"
#include "Kernel/ZR_TriggerRecords.h"

class CZR_GameMainFrame;
class CZR_NameServer;

// The trigger actions, in the order they are registered; the gameplay code supplies a
// handler for each.
inline constexpr std::size_t kTriggerActionCount = 17;
extern const char* const kTriggerActionNames[kTriggerActionCount];
using TriggerActionTable = std::array<TriggerHandler, kTriggerActionCount>;

class CZR_TriggerServer {
 public:
  // Keeps the frame and its name server, makes the handler and trigger slots, registers
  // the actions' handlers under their names and resolves the well-known IDs.
  explicit CZR_TriggerServer(CZR_GameMainFrame* frame, const TriggerActionTable& actions = {});
  // Deletes every trigger still loaded.
  virtual ~CZR_TriggerServer();
  CZR_TriggerServer(const CZR_TriggerServer&) = delete;
  CZR_TriggerServer& operator=(const CZR_TriggerServer&) = delete;

  // Stores each action's handler under its name, for the names the archive holds.
  virtual void RegisterHandlers();
  // The handler of a trigger-action name; null for -1 and for an ID that names none.
  virtual TriggerHandler GetHandler(ResourceID nameId) const;
  // False when the archive holds no trigger-action names or the ID names none of them.
  virtual bool SetHandler(ResourceID nameId, TriggerHandler handler);

  // Loads the trigger with its event actions, binds its parameters and handlers and makes
  // it active, replacing the trigger of the same ID; null for -1 and for an ID that names
  // no trigger resource. A resource that does not open or is empty, and an element whose
  // parameter count differs from its event action's, are fatal.
  CZR_Trigger* LoadTrigger(ResourceID id);
  // A new event action read from the resource; null for -1.
  std::unique_ptr<CZR_EventAction> LoadEventAction(ResourceID id);
  // Binds one element's parameters by its event action's parameter blocks: exported ones
  // (other than kinds 4 and 5) publish their cell through their named variable, as a
  // 32-bit value; kind 7
  // becomes the game object of the stored id, kind 8 the form of the stored ID, opened and
  // hidden. Parameters without a named variable keep their cell. Nothing for no action.
  void BindParameters(std::vector<TriggerParam>& params, const CZR_EventAction* action);
  // Deletes every loaded trigger.
  void ReleaseTriggers();

  // Takes a published cell back from its named variable: the variable's binding from
  // before the cell was published returns, unless something else was bound meanwhile.
  void Withdraw(const TriggerCell* cell);

  std::uint32_t TriggerCount() const { return static_cast<std::uint32_t>(m_triggers.size()); }
  CZR_Trigger* Trigger(std::uint32_t slot) const { return slot < m_triggers.size() ? m_triggers[slot].get() : nullptr; }
  std::uint32_t HandlerCount() const { return static_cast<std::uint32_t>(m_handlers.size()); }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  // One published cell: the variable's entry and what it held before.
  struct Publication {
    std::size_t variable;
    const TriggerCell* cell;
    NamedVariable previous;
  };
  void Publish(std::size_t variable, TriggerParam& param);
  void BindElements(std::vector<TriggerElement>& elements, const char* items, ResourceID triggerId);
  void BindObject(TriggerParam& param) const;
  void ReportUnboundElements(const CZR_Trigger& trigger, ResourceID triggerId) const;
  void BindForm(TriggerParam& param) const;

  CZR_GameMainFrame* m_pFrame;
  std::vector<TriggerHandler> m_handlers;  // by dense index among the trigger-action names
  CZR_NameServer* m_pNameServer;
  std::vector<std::unique_ptr<CZR_Trigger>> m_triggers;  // by dense index among the triggers
  TriggerActionTable m_actions;
  std::vector<Publication> m_publications;
};
