// What several steps of the frame pass share: objects made by template name.
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_NameServer.h"
#include "ZR_FramePass.h"

namespace FramePass {

CZR_GameObject* CreateNamedObject(CZR_GameMainFrame& frame, const char* templateName) {
  if (!frame.m_pGameObjectServer || !frame.m_pNameServer) return nullptr;
  const ResourceID id = frame.m_pNameServer->IdByName(templateName);
  if (id == kNoResource) return nullptr;
  return frame.m_pGameObjectServer->CreateObject(id, nullptr, nullptr);
}

}  // namespace FramePass
