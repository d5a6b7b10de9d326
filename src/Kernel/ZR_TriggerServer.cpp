/*
 * Loads level triggers and connects them to the rest of the game. The constructor sizes the
 * handler and trigger slots from the name server's counts and fills the handlers. LoadTrigger then
 * reads a trigger, gives each element its own event action, binds parameters and handlers, and
 * activates it. Exported parameters replace entries in the frame's variable table, and
 * m_publications remembers what they covered so that Withdraw can undo this in whatever order
 * triggers go. The frame must outlive the server, because releasing triggers may write to that
 * table.
 */
#include "Kernel/ZR_TriggerServer.h"

#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceOpening.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TypedIndex.h"
#include "Kernel/ZR_VariableTable.h"
#include "Kernel/ZR_WellKnownIds.h"

// Entry i is paired with entry i of the action table, so both must keep the same order.
const char* const kTriggerActionNames[kTriggerActionCount] = {
    "Aut_Ev_Time",         "Aut_Destroy_Ob",
    "Aut_Trg_Activation",  "Aut_OrderDest",
    "Aut_MovePath",        "Aut_DestroyPath",
    "Aut_DestroyObject",   "Aut_ImpactBrick",
    "Aut_DestroyOrderAll", "Aut_DestroyObjectOR",
    "Aut_DestroyOrderAndDestBrick", "Aut_DestroyOrderAndFlareBrick",
    "Aut_Trg_SwitchActivation", "Aut_Trg_EvnImpact",
    "Aut_Trg_Reload",      "Aut_Shot_Plazma_Gun",
    "Aut_Trg_DropBadPrize",
};

namespace {

std::size_t CountOf(const CZR_NameServer* names, std::uint32_t typeKey) {
  // Without a name server there are no slots, and lookups then find nothing.
  return names ? static_cast<std::size_t>(names->CountOfType(typeKey)) : 0;
}

const char* NameOrEmpty(const CZR_NameServer* names, ResourceID id) {
  const char* name = names ? names->NameOf(id) : nullptr;
  return name ? name : "";
}

}  // namespace

CZR_TriggerServer::CZR_TriggerServer(CZR_GameMainFrame* frame, const TriggerActionTable& actions)
    : m_pFrame(frame),
      m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_actions(actions) {
  // The slots must exist before registration, since SetHandler refuses an empty table. Names that
  // get no handler stay null.
  m_handlers.assign(CountOf(m_pNameServer, kTriggerActionNameTypeKey), nullptr);
  // Called during construction, so this class's own version runs even when a subclass overrides
  // it.
  RegisterHandlers();
  m_triggers.resize(CountOf(m_pNameServer, kTriggerTypeKey));
  if (m_pNameServer) ResolveWellKnownIds(*m_pNameServer);
}

// Releasing here, in the body, matters: each trigger calls Withdraw, which uses m_publications,
// and that member would be destroyed before m_triggers.
CZR_TriggerServer::~CZR_TriggerServer() { ReleaseTriggers(); }

void CZR_TriggerServer::RegisterHandlers() {
  if (!m_pNameServer) return;
  for (std::size_t i = 0; i < kTriggerActionCount; ++i) {
    const ResourceID id = m_pNameServer->IdByName(kTriggerActionNames[i]);
    if (id != kNoResource) SetHandler(id, m_actions[i]);
  }
}

TriggerHandler CZR_TriggerServer::GetHandler(ResourceID nameId) const {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, nameId, kTriggerActionNameTypeKey) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < m_handlers.size() ? m_handlers[index] : nullptr;
}

bool CZR_TriggerServer::SetHandler(ResourceID nameId, TriggerHandler handler) {
  // A non-empty table also proves that the name server exists, so it is used below without a
  // check.
  if (m_handlers.empty()) return false;
  const int index = IndexOfType(*m_pNameServer, nameId, kTriggerActionNameTypeKey);
  if (index < 0 || static_cast<std::size_t>(index) >= m_handlers.size()) return false;
  m_handlers[index] = handler;
  return true;
}

CZR_Trigger* CZR_TriggerServer::LoadTrigger(ResourceID id) {
  if (id == kNoResource || !m_pNameServer) return nullptr;
  const int index = IndexOfType(*m_pNameServer, id, kTriggerTypeKey);
  if (index < 0 || static_cast<std::size_t>(index) >= m_triggers.size()) return nullptr;
  std::unique_ptr<CZR_Trigger>& slot = m_triggers[index];
  // The old trigger goes first, so its variables regain their earlier bindings before the new one
  // publishes. If loading throws, the slot stays empty.
  slot.reset();
  CZR_ResourceServer* resources = m_pFrame->m_pResourceServer;
  auto trigger = std::make_unique<CZR_Trigger>(this);
  // The whole trigger is read before any event action opens the shared stream.
  OpenBlockResource(resources, id, kReadUnopenedText, "File Size is Zero IDTrigger=%d\n", ZR_HERE);
  trigger->Load(resources, id);
  for (std::vector<TriggerElement>* list : {&trigger->m_conditions, &trigger->m_actions}) {
    // Elements naming the same ID still get separate event actions, so one's done flag does not
    // complete the other.
    for (TriggerElement& element : *list) element.action = LoadEventAction(element.eventActionId);
  }
  BindElements(trigger->m_conditions, "condition", id);
  BindElements(trigger->m_actions, "action", id);
  trigger->BindHandlers(this);
  // Runs after BindHandlers, because it judges each element by the handler bound there.
  ReportUnboundElements(*trigger, id);
  trigger->m_active = true;
  slot = std::move(trigger);
  return slot.get();
}

void CZR_TriggerServer::BindElements(std::vector<TriggerElement>& elements, const char* items, ResourceID triggerId) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    TriggerElement& element = elements[i];
    // Handlers read as many parameters as their event action declares.
    if (element.action && element.action->ParamCount() != element.params.size()) {
      ThrowFatalAt(ZR_HERE, FormatString("Trigger %s: %s %zu stores %zu parameters, its event action %s takes %u",
                                         NameOrEmpty(m_pNameServer, triggerId), items, i, element.params.size(),
                                         NameOrEmpty(m_pNameServer, element.eventActionId),
                                         element.action->ParamCount())
                                .c_str());
    }
    BindParameters(element.params, element.action.get());
  }
}

// An element without a handler is never done and holds its trigger in its phase: the run
// log says so once, when the trigger is loaded, rather than every frame or never.
void CZR_TriggerServer::ReportUnboundElements(const CZR_Trigger& trigger, ResourceID triggerId) const {
  if (!GlobalLog) return;
  const auto report = [&](const std::vector<TriggerElement>& elements, const char* items) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const CZR_EventAction* action = elements[i].action.get();
      if (action && action->m_handler) continue;
      const char* handlerName = action ? NameOrEmpty(m_pNameServer, action->m_header.handlerNameId) : "";
      GlobalLog->Write(FormatString("Trigger %s: %s %zu (%s) has no handler%s%s, it never completes\n",
                                    NameOrEmpty(m_pNameServer, triggerId), items, i,
                                    NameOrEmpty(m_pNameServer, elements[i].eventActionId),
                                    *handlerName ? " for " : "", handlerName)
                           .c_str());
    }
  };
  report(trigger.m_conditions, "condition");
  report(trigger.m_actions, "action");
}

std::unique_ptr<CZR_EventAction> CZR_TriggerServer::LoadEventAction(ResourceID id) {
  if (id == kNoResource) return nullptr;
  CZR_ResourceServer* resources = m_pFrame->m_pResourceServer;
  auto action = std::make_unique<CZR_EventAction>();
  OpenBlockResource(resources, id, kReadUnopenedText, "File Size is Zero IDEvent_Action=%d\n", ZR_HERE);
  action->Load(resources, id);
  return action;
}

void CZR_TriggerServer::BindParameters(std::vector<TriggerParam>& params, const CZR_EventAction* action) {
  if (!action) return;
  for (std::size_t j = 0; j < action->m_params.size() && j < params.size(); ++j) {
    const EventActionParam& formal = action->m_params[j];
    TriggerParam& param = params[j];
    // Even an object or form parameter keeps its raw stored value when it names no variable. One
    // whose cell was already given up is passed over.
    if (formal.variableId == kNoResource || !param.cell) continue;
    // Exporting takes precedence over the kind: an exported parameter of kind 7 publishes its
    // stored id and is not turned into an object.
    if (formal.exported) {
      if (formal.valueKind == kValueKindNoPublish4 || formal.valueKind == kValueKindNoPublish5) continue;
      const int variable = m_pNameServer ? IndexOfType(*m_pNameServer, formal.variableId, kVariableNameTypeKey) : -1;
      if (variable >= 0) Publish(static_cast<std::size_t>(variable), param);
    } else if (formal.valueKind == kValueKindObject) {
      BindObject(param);
    } else if (formal.valueKind == kValueKindForm) {
      BindForm(param);
    }
  }
}

void CZR_TriggerServer::BindObject(TriggerParam& param) const {
  // The id is copied out first because the reset frees the cell holding it.
  const std::int32_t objectId = param.cell->integer;
  param.cell.reset();
  param.value = m_pFrame->FindObjectById(objectId);
  param.object = true;
}

void CZR_TriggerServer::BindForm(TriggerParam& param) const {
  const ResourceID formId = param.cell->integer;
  param.cell.reset();
  // The value pointed into the cell just freed. It stays null when there is no form manager or the
  // form is not cached after opening.
  param.value = nullptr;
  CZR_FormOpener* forms = m_pFrame->m_pFormManager;
  if (!forms) return;
  forms->OpenForm(formId);
  CZR_Form* form = forms->CachedForm(formId);
  if (form) forms->HideForm(form);
  param.value = form;
}

void CZR_TriggerServer::Publish(std::size_t variable, TriggerParam& param) {
  std::vector<NamedVariable>& table = m_pFrame->m_VariableReferences;
  // A variable outside the table leaves the parameter unpublished, still pointing to its own cell.
  if (variable >= table.size()) return;
  // The entry's present binding is saved before being overwritten; it may itself be another
  // trigger's published cell.
  m_publications.push_back({variable, param.cell.get(), table[variable]});
  table[variable] = NamedVariable::Int32(&param.cell->integer);
  param.published = true;
}

// Publications of one variable form a chain through their previous bindings. Say a variable held
// A, then cell X was published (previous A), then cell Y (previous X). Withdrawing Y first puts X
// back. Withdrawing X first leaves Y in the table and changes Y's previous to A, so withdrawing Y
// later restores A and not the freed X.
void CZR_TriggerServer::Withdraw(const TriggerCell* cell) {
  std::vector<NamedVariable>& table = m_pFrame->m_VariableReferences;
  const auto holds = [cell](const NamedVariable& variable) { return variable.address == &cell->integer; };
  for (auto p = m_publications.begin(); p != m_publications.end(); ++p) {
    if (p->cell != cell) continue;
    if (p->variable < table.size() && holds(table[p->variable])) {
      table[p->variable] = p->previous;
    } else {
      // Published over since: the later publication restores what this one covered.
      for (Publication& later : m_publications) {
        if (later.variable == p->variable && holds(later.previous)) later.previous = p->previous;
      }
    }
    // Erasing invalidates the iterator, so the function returns at once.
    m_publications.erase(p);
    return;
  }
}

void CZR_TriggerServer::ReleaseTriggers() {
  // Only the triggers go: the slots remain, so the dense indexes stay valid for later loads.
  for (std::unique_ptr<CZR_Trigger>& slot : m_triggers) slot.reset();
}
