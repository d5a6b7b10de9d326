/*
 * Fills and reads a frame's variable table. Both directions turn a resource ID into the dense
 * index of its type through the same IndexOfType call, so an entry is found where it was stored.
 */
#include "Kernel/ZR_VariableTable.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_TypedIndex.h"

void BuildVariableTable(CZR_GameMainFrame& frame, std::span<const VariableBinding> bindings) {
  frame.m_VariableReferences.clear();
  // Without a name server the table stays empty, and GetVariable returns an unbound variable for
  // every ID.
  if (!frame.m_pNameServer) return;
  const CZR_NameServer& names = *frame.m_pNameServer;
  frame.m_VariableReferences.resize(static_cast<std::size_t>(names.CountOfType(kVariableNameTypeKey)));
  for (const VariableBinding& binding : bindings) {
    const ResourceID id = binding.name ? names.IdByName(binding.name) : kNoResource;
    const int index = IndexOfType(names, id, kVariableNameTypeKey);
    if (index >= 0 && static_cast<std::size_t>(index) < frame.m_VariableReferences.size()) {
      // When two bindings share a name, the later one wins.
      frame.m_VariableReferences[static_cast<std::size_t>(index)] = binding.variable;
    }
  }
}

NamedVariable CZR_GameMainFrame::GetVariable(ResourceID id) const {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, id, kVariableNameTypeKey) : -1;
  // The size check also covers a table that has not been built yet.
  if (index < 0 || static_cast<std::size_t>(index) >= m_VariableReferences.size()) return {};
  return m_VariableReferences[static_cast<std::size_t>(index)];
}
