// The walk every grid registration shares: the body's box turned into inclusive cell index
// ranges, and the visit of those cells with the body's position class in each.
#pragma once

#include <cstdint>

#include "physics/PhysBody.h"
#include "physics/PhysGridCell.h"
#include "physics/PhysWorld.h"

struct PhysCellRange {
  std::uint32_t lo[3];  // first cell index on x, y, z
  std::uint32_t hi[3];  // last cell index, inclusive
};

// Updates the body's box, clamps it to the grid and computes its cell range; false (and
// nothing clamped) when the box lies outside the grid.
bool ComputeCellRange(CPhysBody& body, PhysCellRange& range);

// Calls visit(cell, positionClass) for the range's cells, z outermost, then y, x innermost.
template <typename Visit>
void ForEachCell(const CPhysWorld& world, const PhysCellRange& range, Visit&& visit) {
  for (std::uint32_t k = range.lo[2]; k <= range.hi[2]; ++k) {
    for (std::uint32_t j = range.lo[1]; j <= range.hi[1]; ++j) {
      for (std::uint32_t i = range.lo[0]; i <= range.hi[0]; ++i) {
        const int positionClass =
            (i > range.lo[0] ? 4 : 0) | (j > range.lo[1] ? 1 : 0) | (k > range.lo[2] ? 2 : 0);
        visit(world.CellAt(i, j, k), positionClass);
      }
    }
  }
}
