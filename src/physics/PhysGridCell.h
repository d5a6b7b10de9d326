// One cell of the uniform grid: sixteen body lists, one dynamic and one static list per
// position class, plus the geometry the plane registration reads.
#pragma once

#include <cstdint>

#include "Kernel/ZR_PtrArrayEx.h"
#include "Kernel/ZR_Vector4.h"

class CPhysBody;

// A null-terminated list of bodies: slots 0 to count - 1 hold bodies without gaps, slot
// count holds null. It starts with room for 39 bodies and doubles when full, so a crowded
// cell never drops a body (and with it, its collisions).
class PhysCellList {
 public:
  PhysCellList();
  ~PhysCellList();
  PhysCellList(const PhysCellList&) = delete;
  PhysCellList& operator=(const PhysCellList&) = delete;

  void Append(CPhysBody* body);
  // Moves the last body into the first slot that holds this one; false when none does.
  bool Remove(const CPhysBody* body);
  void Empty();

  CPhysBody** Items() const { return m_items; }
  std::int32_t Count() const { return m_count; }

 private:
  CPhysBody** m_items;
  std::int32_t m_count = 0;
  std::int32_t m_slots;  // allocated slots, the terminator's included
};

// Position classes: a body's class in a cell is 4 when the cell lies beyond the body's first
// cell on x, plus 1 on y, plus 2 on z.
inline constexpr int kPositionClasses = 8;

class CPhysGridCell {
 public:
  CPhysGridCell();
  virtual ~CPhysGridCell() = default;
  CPhysGridCell(const CPhysGridCell&) = delete;
  CPhysGridCell& operator=(const CPhysGridCell&) = delete;

  // Empties the dynamic lists and clears the active byte; static lists and planes stay.
  void Reset();

  // Corner n lies at the minimum corner plus the cell sizes times (0,0,0), (1,0,0), (0,0,1),
  // (1,0,1), (0,1,0), (1,1,0), (0,1,1), (1,1,1); w 0.
  CVector4 m_corners[8];
  CVector4 m_centre;
  float m_radius = 0.0f;  // half the cell's diagonal
  PhysCellList m_dynamic[kPositionClasses];  // awake dynamic bodies
  PhysCellList m_static[kPositionClasses];   // static and sleeping bodies, planes
  CPtrArrayEx m_planes{50, 50};  // the outer cell's list of every plane
  std::uint8_t m_active = 0;     // 1 while the cell stands in the world's active-cell list
  std::uint8_t m_planeCut = 0;   // 1 once a plane was entered into the cell
};
