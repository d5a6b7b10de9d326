/*
 * GetPath resolves an ID to its slot through the name server and reads the resource only when that
 * slot is empty.
 */
#include "Kernel/ZR_PathServer.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceOpening.h"
#include "Kernel/ZR_TypedSlot.h"

// The slot count uses m_pNameServer, which must therefore stay declared before m_slots.
CZR_PathServer::CZR_PathServer(CZR_GameMainFrame* frame)
    : m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_slots(m_pNameServer ? static_cast<std::size_t>(m_pNameServer->CountOfType(kPathTypeKey)) : 0),
      m_pFrame(frame) {}

CZR_Path* CZR_PathServer::GetPath(ResourceID id) {
  std::unique_ptr<CZR_Path>* found = TypedSlot(m_pNameServer, id, kPathTypeKey, m_slots);
  if (!found) return nullptr;
  std::unique_ptr<CZR_Path>& slot = *found;
  if (slot) return slot.get();
  auto path = std::make_unique<CZR_Path>();
  {
    CZR_ResourceFile resource(m_pFrame->m_pIOManager, id, "File Size is Zero PathID=%d\n", ZR_HERE);
    if (!path->Load(resource.Stream(), resource.Size())) ThrowFatalAt(ZR_HERE, "Ошибка чтения файла");
  }
  // Filled only after the read, so a load that ends in the fatal error leaves no half-read path
  // behind.
  slot = std::move(path);
  return slot.get();
}

// The slots themselves stay, so a later GetPath loads again; pointers handed out earlier are dead.
void CZR_PathServer::ReleaseAll() {
  for (std::unique_ptr<CZR_Path>& slot : m_slots) slot.reset();
}
