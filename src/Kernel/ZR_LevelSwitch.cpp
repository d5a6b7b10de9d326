// Entering a level. Only the announcement in the run log exists yet: levels are not built.
#include <optional>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"

CPhysWorld* CZR_GameMainFrame::SwitchLevel(ResourceID levelId) {
  const std::optional<std::string> name = m_pNameServer ? m_pNameServer->DupName(levelId) : std::nullopt;
  if (GlobalLog) GlobalLog->Write("NL: " + name.value_or("") + "\n");
  return m_pWorld;
}
