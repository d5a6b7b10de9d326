// Registration of bodies in the grid cells and their removal.
#include "physics/PhysGrid.h"

#include <cmath>

namespace {

// Index of a clamped coordinate, limited to the last cell of the axis.
std::uint32_t CellIndex(float coordinate, float invCellSize, std::uint32_t cells) {
  const auto index = static_cast<std::uint32_t>(coordinate * invCellSize);
  return index < cells ? index : cells - 1;
}

// Removes the body from the first list of this kind in the cell that holds it.
void RemoveFromFirstList(PhysCellList (&lists)[kPositionClasses], const CPhysBody* body) {
  for (PhysCellList& list : lists) {
    if (list.Count() != 0 && list.Remove(body)) return;
  }
}

}  // namespace

bool ComputeCellRange(CPhysBody& body, PhysCellRange& range) {
  body.UpdateBounds();
  const CPhysWorld& world = *body.m_pWorld;
  const float extent[3] = {world.m_gridExtent.x, world.m_gridExtent.y, world.m_gridExtent.z};
  const float inv[3] = {world.m_invCellSize.x, world.m_invCellSize.y, world.m_invCellSize.z};
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = body.m_bounds[2 * axis];
    const float hi = body.m_bounds[2 * axis + 1];
    // Written as negations so that a NaN box is rejected too.
    if (!(lo < extent[axis]) || !(hi >= 0.0f)) return false;
  }
  for (int axis = 0; axis < 3; ++axis) {
    float& lo = body.m_bounds[2 * axis];
    float& hi = body.m_bounds[2 * axis + 1];
    if (lo <= 0.0f) lo = 0.0f;
    if (hi >= extent[axis]) hi = extent[axis];
    range.lo[axis] = CellIndex(lo, inv[axis], world.m_cellsPerAxis[axis]);
    range.hi[axis] = CellIndex(hi, inv[axis], world.m_cellsPerAxis[axis]);
  }
  return true;
}

void CPhysBody::InsertIntoGrid() {
  if (m_static || m_asleep || (m_flags & PHYS_DESTROYED)) return;
  PhysCellRange range;
  if (!ComputeCellRange(*this, range)) return;
  ForEachCell(*m_pWorld, range, [this](CPhysGridCell* cell, int positionClass) {
    cell->m_dynamic[positionClass].Append(this);
    m_pWorld->ActivateCell(cell);
  });
}

void CPhysBody::InsertIntoGridTracked() {
  if (m_static || m_asleep || (m_flags & PHYS_DESTROYED)) return;
  PhysCellRange range;
  if (!ComputeCellRange(*this, range)) return;
  ForEachCell(*m_pWorld, range, [this](CPhysGridCell* cell, int positionClass) {
    cell->m_dynamic[positionClass].Append(this);
    m_pTrackedCells.Add(cell);
    m_pWorld->ActivateCell(cell);
  });
}

// Unlinks first: a body made static or put to sleep while already registered (sleeping,
// then made static; added asleep and static) must stand in each cell once, or every
// contact with it would be found twice.
void CPhysBody::InsertIntoGridStatic() {
  if (m_flags & PHYS_DESTROYED) return;
  UnlinkStaticCells();
  PhysCellRange range;
  if (!ComputeCellRange(*this, range)) return;
  ForEachCell(*m_pWorld, range, [this](CPhysGridCell* cell, int positionClass) {
    cell->m_static[positionClass].Append(this);
    m_pStaticCells.Add(cell);
  });
}

void CPhysBody::UnlinkStaticCells() {
  for (std::uint16_t i = 0; i < m_pStaticCells.m_nCount; ++i) {
    RemoveFromFirstList(static_cast<CPhysGridCell*>(m_pStaticCells.m_ppItems[i])->m_static, this);
  }
  m_pStaticCells.m_nCount = 0;
  m_pStaticCells.m_nLastIndex = -1;
}

void CPhysBody::UnlinkTrackedCells() {
  for (std::uint16_t i = 0; i < m_pTrackedCells.m_nCount; ++i) {
    RemoveFromFirstList(static_cast<CPhysGridCell*>(m_pTrackedCells.m_ppItems[i])->m_dynamic,
                        this);
  }
  m_pTrackedCells.m_nCount = 0;
  m_pTrackedCells.m_nLastIndex = -1;
}
