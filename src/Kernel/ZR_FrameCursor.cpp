/*
 * Replaces and deletes the frame's cursor object, keeping m_pCursor either null or pointing at a
 * live object.
 */
#include "Kernel/ZR_FrameCursor.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_NameServer.h"

void DeleteFrameCursor(CZR_GameMainFrame& frame) {
  CZR_GameObject* cursor = frame.m_pCursor;
  // Forgotten before the delete, so nothing that runs during it can reach the dying object through
  // the frame.
  frame.m_pCursor = nullptr;
  if (!cursor) return;
  cursor->RetireLayeredChildren();
  delete cursor;
}

CZR_GameObject* ReplaceFrameCursor(CZR_GameMainFrame& frame) {
  DeleteFrameCursor(frame);
  if (!frame.m_pGameObjectServer || !frame.m_pNameServer) return nullptr;
  const ResourceID id = frame.m_pNameServer->IdByName("Ob_cursor_mouse.god");
  if (id != kNoResource) frame.m_pCursor = frame.m_pGameObjectServer->CreateObject(id, nullptr, nullptr);
  return frame.m_pCursor;
}
