// An order: a list of (x, y) points read from an "ORDR" resource, with the edit list and
// editing operations to build one. The running game loads orders but does not use them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/win32/window.h"

struct OrderPoint {
  float x;
  float y;
};

struct OrderListNode {
  OrderPoint point;
  OrderListNode* next = nullptr;
};

class CZR_Order {
 public:
  CZR_Order() = default;
  virtual ~CZR_Order();
  CZR_Order(const CZR_Order&) = delete;
  CZR_Order& operator=(const CZR_Order&) = delete;

  // Reads an "ORDR" resource of `size` bytes; false for another magic and for a resource
  // shorter than its count says. The old points go first.
  bool Load(std::FILE* stream, std::uint32_t size);
  // Rebuilds the points from the edit list and writes the resource as Load reads it.
  bool Save(std::FILE* stream);

  void ListToArray();
  void ArrayToList();
  void FreeList();
  void FreePoints();
  // The first edit node whose square of 2 x half pixels centred on its scaled position holds
  // the point; null when none does.
  OrderListNode* PickPoint(POINT point, float scaleX, float scaleY, std::int32_t half) const;

  std::uint16_t Count() const { return static_cast<std::uint16_t>(m_points.size()); }

  std::vector<OrderPoint> m_points;
  OrderListNode* m_pList = nullptr;  // owned
  std::int32_t m_selection = -1;
};
