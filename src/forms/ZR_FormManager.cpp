#include "forms/ZR_FormManager.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_TriggerRecords.h"
#include "Kernel/ZR_TypedIndex.h"

CZR_FormManager::CZR_FormManager(CZR_GameMainFrame* frame) : m_pFrame(frame) {
  const CZR_NameServer* names = frame ? frame->m_pNameServer : nullptr;
  m_cache.resize(names ? static_cast<std::size_t>(names->CountOfType(kFormTypeKey)) : 0);
}

int CZR_FormManager::CacheIndex(ResourceID id) const {
  const CZR_NameServer* names = m_pFrame ? m_pFrame->m_pNameServer : nullptr;
  const int index = names ? IndexOfType(*names, id, kFormTypeKey) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < m_cache.size() ? index : -1;
}

void CZR_FormManager::OpenForm(ResourceID id) {
  const int index = CacheIndex(id);
  if (index < 0) return;
  std::unique_ptr<CZR_Form>& slot = m_cache[index];
  if (!slot) slot = std::make_unique<CZR_Form>(id);
  slot->m_shown = 1;
  slot->m_formActive = 1;
  m_pTop = slot.get();
  m_stack.Add(slot.get());
}

CZR_Form* CZR_FormManager::CachedForm(ResourceID id) const {
  const int index = CacheIndex(id);
  return index < 0 ? nullptr : m_cache[index].get();
}

void CZR_FormManager::HideForm(CZR_Form* form) {
  if (form) form->m_shown = 0;
}

void CZR_FormManager::ClearStack() {
  m_stack.m_nCount = 0;
  m_pTop = nullptr;
}
