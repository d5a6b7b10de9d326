/*
 * Opens, stacks, updates, draws and closes the forms. An ID becomes a cache slot, the slot is
 * filled from the form file the first time, and the form then stays there until the manager is
 * destroyed, so reopening needs no second load. The stack and m_pTop only borrow pointers from
 * that cache. Drawing goes through the whole stack, while updates reach just the top form.
 * Follow-ups run after the requested open, under a guard that keeps opens made meanwhile from
 * starting follow-ups of their own.
 */
#include "forms/ZR_FormManager.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TriggerRecords.h"
#include "Kernel/ZR_TypedIndex.h"
#include "forms/ZR_NewRun.h"

BYTE GlobalOpenNewRename = 0;
BYTE GlobalOpenHallOfFame = 0;
BYTE GlobalNewRunPending = 0;

namespace {

constexpr char kFadeForm[] = "Frm_Fade.frm";
// A form's opened and closed handlers are its first two.
constexpr int kOpened = 0;
constexpr int kClosed = 1;

// Set while its scope runs, and cleared when it ends, a fatal error included.
class Flag {
 public:
  explicit Flag(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Flag() { m_flag = false; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

CZR_FormManager::CZR_FormManager(CZR_GameMainFrame* frame, std::unique_ptr<CZR_HandlerServer> handlers)
    : m_pFrame(frame), m_pHandlers(handlers ? std::move(handlers) : std::make_unique<CZR_HandlerServer>(frame)) {
  const CZR_NameServer* names = frame ? frame->m_pNameServer : nullptr;
  m_cache.resize(names ? static_cast<std::size_t>(names->CountOfType(kFormTypeKey)) : 0);
}

// The forms go before the handler server their controls are bound to.
CZR_FormManager::~CZR_FormManager() {
  // The stack borrows from the cache, so its pointers are dropped before the forms are freed.
  ClearStack();
  m_cache.clear();
}

int CZR_FormManager::CacheIndex(ResourceID id) const {
  const CZR_NameServer* names = m_pFrame ? m_pFrame->m_pNameServer : nullptr;
  const int index = names ? IndexOfType(*names, id, kFormTypeKey) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < m_cache.size() ? index : -1;
}

ResourceID CZR_FormManager::IdByName(const char* name) const {
  return m_pFrame && m_pFrame->m_pNameServer ? m_pFrame->m_pNameServer->IdByName(name) : kNoResource;
}

std::unique_ptr<CZR_Form> CZR_FormManager::CreateForm(ResourceID id) {
  auto form = std::make_unique<CZR_Form>(nullptr, m_pFrame->m_pInputManager, m_pFrame);
  form->Block()->formId = id;
  CZR_ResourceServer* resources = m_pFrame->m_pResourceServer;
  // The form reader takes its start position and ID from the open stream.
  resources->OpenStream(id);
  form->Load(resources);
  // Load fills the block anew, so the requested ID is written again.
  form->Block()->formId = id;
  form->Bind(m_pHandlers.get());
  form->m_shown = 0;
  form->m_formActive = 0;
  resources->CloseReadFile();
  return form;
}

void CZR_FormManager::OpenForm(ResourceID id) {
  if (!m_pFrame) return;
  OpenOne(id);
  // A nested open, made by a handler while follow-ups run, ends after its own form.
  if (m_followingUp) return;
  const Flag followingUp(m_followingUp);
  OpenFollowUps();
  // The hall-of-fame follow-up clears this flag, so with both requested the map is not opened.
  if (!GlobalNewRunPending) return;
  if (m_pFrame->m_pProfile) StartNewRun(*m_pFrame);
  GlobalNewRunPending = 0;
  OpenOne(IdByName("Frm_Map.frm"));
  // Picks up rename or hall-of-fame requests made by the new run or the map's handlers.
  OpenFollowUps();
}

void CZR_FormManager::OpenFollowUps() {
  if (GlobalOpenNewRename) {
    // Cleared before the opens, so a request made by their handlers is kept.
    GlobalOpenNewRename = 0;
    OpenOne(IdByName(kFadeForm));
    OpenOne(IdByName("Frm_NewRename.frm"));
  }
  if (GlobalOpenHallOfFame) {
    GlobalNewRunPending = 0;
    GlobalOpenHallOfFame = 0;
    OpenOne(IdByName(kFadeForm));
    OpenOne(IdByName("Frm_HallOfFame.frm"));
  }
}

void CZR_FormManager::OpenOne(ResourceID id) {
  const int index = CacheIndex(id);
  if (index < 0) return;
  if (GlobalLog) {
    const char* name = m_pFrame->m_pNameServer->NameOf(id);
    GlobalLog->Write("CF: ").Write(name ? name : "").Write("\n");
  }
  std::unique_ptr<CZR_Form>& slot = m_cache[static_cast<std::size_t>(index)];
  if (!slot) slot = CreateForm(id);
  CZR_Form* form = slot.get();
  form->m_formActive = 1;
  form->m_shown = 1;
  form->BindTexture(m_pFrame->m_pResourceServer);
  SetUp(*form);
  // Reopening the top form must not run its own closed handler.
  if (m_pTop && m_pTop != form) Raise(m_pTop, kClosed);
  RemoveFromStack(form);
  m_pTop = form;
  Raise(form, kOpened);
  if (m_stack.m_nCount < kMaxOpenForms) m_stack.Add(form);
}

void CZR_FormManager::SetUp(CZR_Form& form) {
  m_pHandlers->InitForm(&form);
  for (const std::unique_ptr<CZR_Control>& control : form.Controls()) m_pHandlers->InitForm(control.get());
}

void CZR_FormManager::Raise(CZR_Form* form, int event) {
  if (const EventHandler handler = form->m_handlers[event]) (m_pHandlers.get()->*handler)(form);
}

void CZR_FormManager::RemoveFromStack(CZR_Form* form) {
  for (std::uint16_t i = 0; i < m_stack.m_nCount; ++i) {
    if (m_stack.m_ppItems[i] == form) {
      m_stack.RemoveAt(i);
      return;
    }
  }
}

void CZR_FormManager::CloseTopForm() {
  if (m_stack.m_nCount == 0) return;
  CZR_Form* closed = m_stack.m_ppItems[m_stack.m_nCount - 1];
  m_stack.RemoveAt(static_cast<std::uint16_t>(m_stack.m_nCount - 1));
  closed->m_shown = 0;
  Raise(closed, kClosed);
  // Read after the closed handler, which may have changed the stack. With A, B, C open, closing C
  // makes B the top and runs B's opened handler.
  m_pTop = m_stack.m_nCount ? m_stack.m_ppItems[m_stack.m_nCount - 1] : nullptr;
  if (m_pTop) Raise(m_pTop, kOpened);
}

CZR_Form* CZR_FormManager::CachedForm(ResourceID id) const {
  const int index = CacheIndex(id);
  return index < 0 ? nullptr : m_cache[static_cast<std::size_t>(index)].get();
}

void CZR_FormManager::HideForm(CZR_Form* form) {
  // Only drawing stops: the form keeps its place in the stack and, as the top form, is still
  // updated.
  if (form) form->m_shown = 0;
}

void CZR_FormManager::ClearStack() {
  // No handlers run, and the forms keep their shown and active flags.
  m_stack.m_nCount = 0;
  m_pTop = nullptr;
}

void CZR_FormManager::FadeInTopForm() {
  if (m_pTop) m_pTop->StartFade(kFadeIn);
}

void CZR_FormManager::UpdateTopForm(float ms) {
  if (m_pTop) m_pTop->Update(ms);
}

void CZR_FormManager::Render() {
  for (std::uint16_t i = 0; i < m_stack.m_nCount; ++i) m_stack.m_ppItems[i]->Draw();
}
