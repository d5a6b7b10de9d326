/*
 * Connects event names to screen code and gives the screens their shared steps. The event table is
 * turned into slots once, at construction; forms and controls then look up their handlers by event
 * ID when they bind, and call them through the stored member pointers. When a form opens, the
 * set-up hook takes the form and its controls, one at a time, through the screen sections.
 */
#include "forms/ZR_HandlerServer.h"

#include <array>
#include <cstring>

#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_TypedIndex.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_LevelStatistics.h"
#include "forms/ZR_OptionsScreen.h"

namespace {

struct EventRow {
  const char* name;
  EventHandler handler;
};

// One name gives both the event string and the member pointer, so renaming a handler also changes
// the event it is looked up by.
#define ZR_EVENT_ROW(name) EventRow{#name, &CZR_HandlerServer::name},
constexpr EventRow kEventTable[] = {ZR_EVENT_TABLE(ZR_EVENT_ROW)};
#undef ZR_EVENT_ROW

}  // namespace

CZR_HandlerServer::CZR_HandlerServer(CZR_GameMainFrame* frame)
    : m_pFrame(frame), m_pNameServer(frame ? frame->m_pNameServer : nullptr) {
  // SetHandler stores only into existing slots, so the size is set before registering.
  if (m_pNameServer) m_handlers.resize(static_cast<std::size_t>(m_pNameServer->CountOfType(kEventNameTypeKey)));
  // In a constructor this call reaches this class's version, even when a derived server is being
  // built.
  RegisterHandlers();
  ClearStatistics();
}

// The screens' controls went with their forms, before the server.
CZR_HandlerServer::~CZR_HandlerServer() {
  FlushStatistics();
  GlobalPlayersList = nullptr;
  GlobalNameEditBox = nullptr;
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

// Every section whose name equals the object's runs, letter case ignored.
void CZR_HandlerServer::InitForm(CZR_Control* control) {
  if (!control || !m_pFrame) return;
  // The length is bounded by the field's size, so a full field needs no terminator.
  const std::string name(control->Block()->name, strnlen(control->Block()->name, kControlNameSize));
  InitMenuSection(control, name);
  SetUpOptionsScreen(*m_pFrame, control);
  InitProfileSection(control, name);
  InitResultSection(control, name);
  InitMapSection(control, name);
}

// The per-frame work of the screens that change as they run.
void CZR_HandlerServer::UpdateForm(CZR_Control* control) {
  if (!control || !m_pFrame) return;
  const std::string name(control->Block()->name, strnlen(control->Block()->name, kControlNameSize));
  PreviewOptions(*m_pFrame, control);
  UpdateResultSection(control, name);
}

// ---------------------------------------------------------------------------------------
// The steps every screen shares.

CZR_FormManager* CZR_HandlerServer::Forms() const {
  return m_pFrame ? dynamic_cast<CZR_FormManager*>(m_pFrame->m_pFormManager) : nullptr;
}

ResourceID CZR_HandlerServer::IdOf(const char* name) const {
  return m_pNameServer ? m_pNameServer->IdByName(name) : kNoResource;
}

void CZR_HandlerServer::Open(const char* formName) {
  if (CZR_FormManager* forms = Forms()) forms->OpenForm(IdOf(formName));
}

void CZR_HandlerServer::Close(int times) {
  CZR_FormManager* forms = Forms();
  // With A, B, C open, two closes leave A, and B's opened handler runs in between.
  for (int i = 0; forms && i < times; ++i) forms->CloseTopForm();
}

void CZR_HandlerServer::SwitchTo(const char* levelName) {
  const ResourceID level = IdOf(levelName);
  if (level != kNoResource && m_pFrame) m_pFrame->SwitchLevel(level);
}

void CZR_HandlerServer::ClearKey(int key) {
  // Keeps a key that is still set from raising its form's handler again on the next update.
  if (m_pFrame && m_pFrame->m_pInputManager) m_pFrame->m_pInputManager->m_Keys[key] = 0;
}

void CZR_HandlerServer::UndoPress(CZR_Control* control) {
  // Only a pressed control has been moved: one at (101, 204) goes back to (100, 200).
  if (!control || control->m_state != kStatePressed) return;
  control->Block()->position[0] -= kPressOffsetX;
  control->Block()->position[1] -= kPressOffsetY;
}

void CZR_HandlerServer::DeleteCursor() { DeleteFrameCursor(*m_pFrame); }

void CZR_HandlerServer::SlowBalls() { m_pFrame->SlowBalls(); }

bool CZR_HandlerServer::TakeLabel(CZR_Control* control, LabelText& text) {
  auto* label = dynamic_cast<CZR_Label*>(control);
  if (!label || text.format) return false;
  // A set format marks the label as taken, so a null text is stored as an empty string. Set-up
  // runs at each open, and a second take would keep the buffer as its own format.
  text.format = label->m_pText ? label->m_pText : "";
  label->m_pText = text.buffer;
  return true;
}
