/*
 * Keeps the bodies of a grid cell in growing null-terminated arrays, where removal fills the gap
 * with the last body and so does not preserve order.
 */
#include "physics/PhysGridCell.h"

#include <algorithm>
#include <cstdlib>

#include "Kernel/ZR_Memory.h"

namespace {
constexpr std::int32_t kInitialSlots = 40;
}

PhysCellList::PhysCellList()
    : m_items(static_cast<CPhysBody**>(CheckedMalloc(kInitialSlots * sizeof(CPhysBody*)))),
      m_slots(kInitialSlots) {
  m_items[0] = nullptr;
}

PhysCellList::~PhysCellList() { std::free(m_items); }

void PhysCellList::Append(CPhysBody* body) {
  // Room is needed for the body and the terminator: with 40 slots, the 40th append finds 39 + 1 >=
  // 40 and doubles first. The array may move, so a pointer from Items() must not be kept across an
  // append.
  if (m_count + 1 >= m_slots) {
    m_slots *= 2;
    m_items = static_cast<CPhysBody**>(CheckedRealloc(m_items, m_slots * sizeof(CPhysBody*)));
  }
  m_items[m_count++] = body;
  m_items[m_count] = nullptr;
}

bool PhysCellList::Remove(const CPhysBody* body) {
  CPhysBody** const end = m_items + m_count;
  CPhysBody** const found = std::find(m_items, end, body);
  if (found == end) return false;
  --m_count;
  *found = m_items[m_count];
  m_items[m_count] = nullptr;
  return true;
}

void PhysCellList::Empty() {
  m_count = 0;
  m_items[0] = nullptr;
}

CPhysGridCell::CPhysGridCell() {
  for (CVector4& corner : m_corners) corner.Zero();
  m_centre.Zero();
}

void CPhysGridCell::Reset() {
  for (PhysCellList& list : m_dynamic) list.Empty();
  m_active = 0;
}
