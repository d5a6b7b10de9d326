#include "forms/ZR_HandlerServer.h"

#include <array>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_TypedIndex.h"

namespace {

struct EventRow {
  const char* name;
  EventHandler handler;
};

// The screens' handlers are bound here by the names of their events; until the screens
// exist every event has none.
constexpr std::array<EventRow, 0> kEventTable{};

}  // namespace

CZR_HandlerServer::CZR_HandlerServer(CZR_GameMainFrame* frame)
    : m_pFrame(frame), m_pNameServer(frame ? frame->m_pNameServer : nullptr) {
  if (m_pNameServer) m_handlers.resize(static_cast<std::size_t>(m_pNameServer->CountOfType(kEventNameTypeKey)));
  RegisterHandlers();
}

void CZR_HandlerServer::RegisterHandlers() {
  if (!m_pNameServer) return;
  for (const EventRow& row : kEventTable) SetHandler(m_pNameServer->IdByName(row.name), row.handler);
}

int CZR_HandlerServer::SlotOf(ResourceID eventId) const {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, eventId, kEventNameTypeKey) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < m_handlers.size() ? index : -1;
}

EventHandler CZR_HandlerServer::GetHandler(ResourceID eventId) const {
  const int slot = SlotOf(eventId);
  return slot < 0 ? nullptr : m_handlers[static_cast<std::size_t>(slot)];
}

bool CZR_HandlerServer::SetHandler(ResourceID eventId, EventHandler handler) {
  const int slot = SlotOf(eventId);
  if (slot < 0) return false;
  m_handlers[static_cast<std::size_t>(slot)] = handler;
  return true;
}

// The screens' set-up and per-frame work come with the screens; until then no form and no
// control has any.
void CZR_HandlerServer::InitForm(CZR_Control*) {}

void CZR_HandlerServer::UpdateForm(CZR_Control*) {}
