#include "Kernel/ZR_CellGrid.h"

#include <algorithm>

#include "Kernel/ZR_Truncate.h"

namespace {

// The column (or row) of a coordinate: truncated toward zero, negative ones to 0, and none
// at all for a cell size that is not above 0.
std::int32_t CellIndex(float coordinate, float cellSize) {
  if (!(cellSize > 0.0f)) return 0;
  return std::max(TruncateToInt32(coordinate / cellSize), 0);
}

}  // namespace

CZR_CellGrid::CZR_CellGrid(CZR_GameMainFrame* frame) : m_pFrame(frame) {
  m_block.size = sizeof(GridPropertyBlock);
  m_block.kind = kGridBlockKind;
}

CZR_CellGrid::~CZR_CellGrid() = default;

void CZR_CellGrid::Build() {
  const std::uint16_t count = TruncateToUint16(m_block.columns * m_block.rows);
  m_cells.clear();
  m_cells.resize(count);
}

std::int64_t CZR_CellGrid::IndexAt(float x, float y) const {
  const std::int32_t columns = TruncateToUint16(m_block.columns);
  const std::int32_t rows = TruncateToUint16(m_block.rows);
  if (columns < 1 || rows < 1) return -1;
  const std::int64_t column = std::min(CellIndex(x, m_block.cellWidth), columns - 1);
  const std::int64_t row = std::min(CellIndex(y, m_block.cellHeight), rows - 1);
  const std::int64_t index = column + row * columns;
  // Sizes that are not whole numbers can make fewer cells than the index reaches.
  return index < static_cast<std::int64_t>(m_cells.size()) ? index : -1;
}

CPtrArray<CZR_GameObject>* CZR_CellGrid::CellAt(float x, float y) {
  const std::int64_t index = IndexAt(x, y);
  if (index < 0) return nullptr;
  std::unique_ptr<CPtrArray<CZR_GameObject>>& cell = m_cells[static_cast<std::size_t>(index)];
  // Step 80, room for 159 objects at first.
  if (!cell) cell = std::make_unique<CPtrArray<CZR_GameObject>>(5, 10);
  return cell.get();
}

void CZR_CellGrid::Add(CZR_GameObject* object, float x, float y, float) {
  if (CPtrArray<CZR_GameObject>* cell = CellAt(x, y)) cell->Add(object);
}

void CZR_CellGrid::Remove(CZR_GameObject* object, float x, float y, float) {
  const std::int64_t index = IndexAt(x, y);
  if (index < 0) return;
  if (CPtrArray<CZR_GameObject>* cell = m_cells[static_cast<std::size_t>(index)].get()) cell->RemoveSwap(object);
}
