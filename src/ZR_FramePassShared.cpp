// What several steps of the frame pass share: the mouse cursor object and objects made by
// template name.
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

// The cursor's template puts its objects in no layer: the frame owns its cursor.
void DeleteCursor(CZR_GameMainFrame& frame) {
  delete frame.m_pCursor;
  frame.m_pCursor = nullptr;
}

void ReplaceCursor(CZR_GameMainFrame& frame) {
  DeleteCursor(frame);
  frame.m_pCursor = CreateNamedObject(frame, "Ob_cursor_mouse.god");
}

}  // namespace FramePass
