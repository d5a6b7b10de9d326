// The load-by-ID server of orders (type key 17). A slot's order object is made once; its
// points are read from the resource again on every request. The resource server owns the
// server, which owns every order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_Order.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_NameServer;

inline constexpr std::uint32_t kOrderTypeKey = 17;

class CZR_OrderServer {
 public:
  explicit CZR_OrderServer(CZR_GameMainFrame* frame);
  virtual ~CZR_OrderServer() = default;
  CZR_OrderServer(const CZR_OrderServer&) = delete;
  CZR_OrderServer& operator=(const CZR_OrderServer&) = delete;

  // The order of the ID with its points read afresh; null for -1 and for an ID that names
  // no order resource. A resource that does not open, is empty or is not a whole "ORDR" is
  // fatal.
  CZR_Order* GetOrder(ResourceID id);
  // Deletes every loaded order.
  void ReleaseOrders();

  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }

 private:
  CZR_NameServer* m_pNameServer;
  std::vector<std::unique_ptr<CZR_Order>> m_slots;  // by dense index among the order entries
  CZR_GameMainFrame* m_pFrame;
};
