/*
 * Reads a trigger's two element lists from the block stream, binds their handlers and steps them
 * frame by frame. Update walks the conditions until all are done, then the actions, and clears
 * m_active once those are done too. Completion lives in each event action's m_done flag, which
 * handlers set. Parameters may be published to the server's named variables, so a list is
 * withdrawn there before it is freed.
 */
#include "Kernel/ZR_Trigger.h"

#include "Kernel/ZR_SizedBlockReads.h"
#include "Kernel/ZR_TriggerServer.h"

namespace {

// An element stores its event action's ID, its parameter count and 12 bytes a parameter.
constexpr std::uint32_t kElementHeaderSize = 8;
constexpr std::uint32_t kStoredParamSize = 12;

void ReadElements(CZR_SizedBlockReads& in, std::uint32_t count, const char* items,
                  std::vector<TriggerElement>& elements) {
  // The count is checked before the resize, so a damaged one cannot ask for a huge allocation.
  in.CheckCount(count, kElementHeaderSize, items);
  elements.resize(count);
  for (TriggerElement& element : elements) {
    element.eventActionId = static_cast<ResourceID>(in.Int());
    const std::uint32_t params = in.Int();
    in.CheckCount(params, kStoredParamSize, "parameters");
    element.params.resize(params);
    for (TriggerParam& param : element.params) {
      param.code = in.Int();
      param.cell = std::make_unique<TriggerCell>();
      param.cell->bits = in.Int();
      in.Int();  // the third word means nothing
      param.value = param.cell.get();
    }
  }
}

TriggerHeader EmptyHeader() {
  TriggerHeader header{};
  header.size = sizeof(TriggerHeader);
  header.kind = kTriggerBlockKind;
  return header;
}

}  // namespace

CZR_Trigger::CZR_Trigger(CZR_TriggerServer* server) : m_header(EmptyHeader()), m_pServer(server) {}

CZR_Trigger::~CZR_Trigger() { Release(); }

// Withdrawal comes before the clear because a named variable holds the address of the cell that
// clearing frees.
void CZR_Trigger::Release() {
  for (std::vector<TriggerElement>* list : {&m_conditions, &m_actions}) {
    for (TriggerElement& element : *list) {
      for (TriggerParam& param : element.params) {
        if (param.published && m_pServer) m_pServer->Withdraw(param.cell.get());
      }
    }
    list->clear();
  }
}

void CZR_Trigger::Reset() {
  Release();
  m_header = EmptyHeader();
}

void CZR_Trigger::Load(CZR_ResourceServer* resources, ResourceID) {
  CZR_SizedBlockReads in(resources, "Trigger");
  in.Block(m_header, sizeof m_header, kTriggerBlockKind, "trigger header");
  ReadElements(in, m_header.conditionCount, "conditions", m_conditions);
  ReadElements(in, m_header.actionCount, "actions", m_actions);
}

void CZR_Trigger::BindHandlers(CZR_TriggerServer* server) {
  for (std::vector<TriggerElement>* list : {&m_conditions, &m_actions}) {
    for (TriggerElement& element : *list) {
      CZR_EventAction* action = element.action.get();
      if (action && action->m_header.handlerNameId != kNoResource) {
        action->m_handler = server->GetHandler(action->m_header.handlerNameId);
      }
    }
  }
}

bool CZR_Trigger::Walk(std::vector<TriggerElement>& elements, float ms) {
  bool allDone = true;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    CZR_EventAction* action = elements[i].action.get();
    if (action && !action->m_done && action->m_handler) {
      action->m_handler(*m_pServer, ms, *this, *action, elements[i].params.data());
    }
    // Read after the call, so an element finishing in this pass counts at once. A missing event
    // action keeps the result false.
    allDone = allDone && action && action->m_done;
  }
  return allDone;
}

bool CZR_Trigger::Update(float ms) {
  if (!m_active) return true;
  if (!m_conditionsMet) {
    // An empty list counts as met. Once set, m_conditionsMet keeps later frames from walking the
    // conditions again.
    if (!m_conditions.empty() && !Walk(m_conditions, ms)) return true;
    m_conditionsMet = 1;
  }
  if (!m_actions.empty() && !Walk(m_actions, ms)) return true;
  m_active = false;
  return true;
}
