// The frame's level: reading its file into the level object and deleting it.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_ResourceServer.h"

void CZR_GameMainFrame::LoadLevel(ResourceID id) {
  m_pResourceServer->OpenStream(id);
  m_pLevel->ReadFile(m_pResourceServer);
}

void CZR_GameMainFrame::DeleteLevel() {
  delete m_pLevel;
  m_pLevel = nullptr;
}
