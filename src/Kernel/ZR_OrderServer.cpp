/*
 * Hands out orders by resource ID from slots it owns, one for each order entry in the directory.
 * The slot count is fixed at construction, so the name server must have its directory loaded by
 * then.
 */
#include "Kernel/ZR_OrderServer.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceOpening.h"
#include "Kernel/ZR_TypedSlot.h"

CZR_OrderServer::CZR_OrderServer(CZR_GameMainFrame* frame)
    : m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_slots(m_pNameServer ? static_cast<std::size_t>(m_pNameServer->CountOfType(kOrderTypeKey)) : 0),
      m_pFrame(frame) {}

CZR_Order* CZR_OrderServer::GetOrder(ResourceID id) {
  std::unique_ptr<CZR_Order>* found = TypedSlot(m_pNameServer, id, kOrderTypeKey, m_slots);
  if (!found) return nullptr;
  std::unique_ptr<CZR_Order>& slot = *found;
  if (!slot) slot = std::make_unique<CZR_Order>();
  // The resource is read on each call, even for a filled slot; the same object is refilled, so
  // pointers returned earlier stay valid until ReleaseOrders.
  CZR_ResourceFile resource(m_pFrame->m_pIOManager, id, "File Size is Zero OrderID=%d\n", ZR_HERE);
  if (!slot->Load(resource.Stream(), resource.Size())) ThrowFatalAt(ZR_HERE, "Ошибка чтения файла");
  return slot.get();
}

void CZR_OrderServer::ReleaseOrders() {
  for (std::unique_ptr<CZR_Order>& slot : m_slots) slot.reset();
}
