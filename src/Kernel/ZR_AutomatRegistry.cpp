// The main frame's lookup in its automat registry.
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_TypedIndex.h"

CFiniteAutomat* CZR_GameMainFrame::GetAutomat(ResourceID id) const {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, id, kAutomatNameTypeKey) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= m_Automats.size()) return nullptr;
  return m_Automats[static_cast<std::size_t>(index)];
}
