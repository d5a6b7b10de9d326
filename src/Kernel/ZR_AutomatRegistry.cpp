// The main frame's automat registry: building it from the automat classes, and lookup.
#include "Kernel/ZR_AutomatRegistry.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_TypedIndex.h"

// Empty slots need no test, since deleting null does nothing. Clearing the list and the pointer
// makes a second call harmless.
void ReleaseAutomats(CZR_GameMainFrame& frame) {
  for (CFiniteAutomat* automat : frame.m_Automats) delete automat;
  frame.m_Automats.clear();
  delete frame.m_pFiniteAutomat;
  frame.m_pFiniteAutomat = nullptr;
}

void BuildAutomatRegistry(CZR_GameMainFrame& frame, std::span<const AutomatClass> classes) {
  ReleaseAutomats(frame);
  frame.m_pFiniteAutomat = new CFiniteAutomat(&frame);
  // Without a name server the registry stays empty and only the default automat exists.
  if (!frame.m_pNameServer) return;
  const CZR_NameServer& names = *frame.m_pNameServer;
  // Sized before any class is made, so a name without a class keeps a null slot.
  frame.m_Automats.assign(static_cast<std::size_t>(names.CountOfType(kAutomatNameTypeKey)), nullptr);
  for (const AutomatClass& automatClass : classes) {
    if (!automatClass.create || !automatClass.name) continue;
    const int index = IndexOfType(names, names.IdByName(automatClass.name), kAutomatNameTypeKey);
    // A class whose name gives no index within the registry is skipped, not treated as an error.
    if (index < 0 || static_cast<std::size_t>(index) >= frame.m_Automats.size()) continue;
    CFiniteAutomat*& slot = frame.m_Automats[static_cast<std::size_t>(index)];
    delete slot;  // a class listed twice: the later one stands
    slot = automatClass.create(&frame);
  }
}

// Uses the same index calculation as the building, so an id leads to the slot its class was put
// in. Callers must expect null: there may be no name server, no valid index, or no class for the
// name.
CFiniteAutomat* CZR_GameMainFrame::GetAutomat(ResourceID id) const {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, id, kAutomatNameTypeKey) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= m_Automats.size()) return nullptr;
  return m_Automats[static_cast<std::size_t>(index)];
}
