/*
 * Stores a counted list of points behind a four-byte magic and converts it between an array and a
 * linked edit list. The two forms are separate copies: Load fills only the array and Save writes
 * only the list, so a loaded order must go through ArrayToList before it is saved.
 */
#include "Kernel/ZR_Order.h"

#include <cstring>

#include "Kernel/ZR_BoundedReader.h"
#include "Kernel/ZR_EditHelpers.h"

namespace {

constexpr char kOrderMagic[4] = {'O', 'R', 'D', 'R'};

}  // namespace

CZR_Order::~CZR_Order() { FreeList(); }

bool CZR_Order::Load(std::FILE* stream, std::uint32_t size) {
  CZR_BoundedReader in(stream, size);
  char magic[4];
  if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, kOrderMagic, sizeof magic) != 0) return false;
  // A wrong magic has returned by now with the old points intact; a failure after this line leaves
  // none.
  FreePoints();
  std::uint16_t count = 0;
  // Checks the count before allocating. With 20 bytes left there is room for 20 / 8 = 2 points, so
  // a count of 3 is refused.
  if (!in.U16(count) || in.Remaining() / sizeof(OrderPoint) < count) return false;
  std::vector<OrderPoint> points(count);
  for (OrderPoint& point : points) {
    if (!in.F32(point.x) || !in.F32(point.y)) return false;
  }
  m_points = std::move(points);
  return true;
}

bool CZR_Order::Save(std::FILE* stream) {
  ListToArray();
  if (!stream || !WriteMagic(stream, kOrderMagic) || !WriteU16(stream, Count())) return false;
  for (const OrderPoint& point : m_points) {
    if (!WriteF32(stream, point.x) || !WriteF32(stream, point.y)) return false;
  }
  return true;
}

void CZR_Order::ListToArray() {
  FreePoints();
  // The stored count has 16 bits, so nodes after the 65535th are left out.
  for (const OrderListNode* node = m_pList; node && m_points.size() < 0xFFFF; node = node->next) {
    m_points.push_back(node->point);
  }
}

void CZR_Order::ArrayToList() {
  FreeList();
  // Points at the link to fill next, the head at first, which keeps the array's order and needs no
  // special case for an empty list.
  OrderListNode** tail = &m_pList;
  for (const OrderPoint& point : m_points) {
    *tail = new OrderListNode{point, nullptr};
    tail = &(*tail)->next;
  }
}

void CZR_Order::FreeList() {
  while (m_pList) {
    OrderListNode* next = m_pList->next;
    delete m_pList;
    m_pList = next;
  }
}

void CZR_Order::FreePoints() { m_points.clear(); }

OrderListNode* CZR_Order::PickPoint(POINT point, float scaleX, float scaleY, std::int32_t half) const {
  for (OrderListNode* node = m_pList; node; node = node->next) {
    if (InPickSquare(point, scaleX * node->point.x, scaleY * node->point.y, half)) return node;
  }
  return nullptr;
}
