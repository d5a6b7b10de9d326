#include "automats/ShadowObject.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_NameServer.h"

CZR_GameObject* CreateShadowObject(CZR_GameMainFrame& frame) {
  if (!frame.m_pGameObjectServer || !frame.m_pNameServer) return nullptr;
  CZR_GameObject* shadow =
      frame.m_pGameObjectServer->CreateObject(frame.m_pNameServer->IdByName("Ob_ShadowBrick.god"), nullptr, nullptr);
  if (!shadow) return nullptr;
  // One that no layer holds would be ours to delete, and nothing would: without a layer
  // for it there is no shadow.
  if (!shadow->m_pLayer) {
    delete shadow;
    return nullptr;
  }
  shadow->m_visible = false;
  shadow->m_active = false;
  return shadow;
}
