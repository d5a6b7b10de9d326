// The level's division of the play field into columns x rows cells, each a list of the game
// objects entered under a position in it. Its sizes come from a property block of the level
// file (kind 16, 36 bytes). Entering and removing are the only uses; the cell lists hold
// objects, never own them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_ParamBlock.h"
#include "Kernel/ZR_PtrArray.h"

class CZR_GameMainFrame;
class CZR_GameObject;

inline constexpr std::uint32_t kGridBlockKind = 16;

struct GridPropertyBlock : ParamBlock {
  float columns;  // cells along x
  float rows;     // cells along y
  std::uint32_t reserved1;
  float cellWidth;   // world units along x
  float cellHeight;  // world units along y
  std::uint32_t reserved2[2];
};
static_assert(sizeof(GridPropertyBlock) == 36);

class CZR_CellGrid {
 public:
  // An empty property block (size 36, kind 16) and no cells.
  explicit CZR_CellGrid(CZR_GameMainFrame* frame);
  virtual ~CZR_CellGrid();
  CZR_CellGrid(const CZR_CellGrid&) = delete;
  CZR_CellGrid& operator=(const CZR_CellGrid&) = delete;

  // Makes room for columns x rows cells, truncated to at most 65535; sizes that are negative
  // or not numbers make none. A cell's list is made when it is first asked for, so a grid
  // claimed far larger than the level uses costs little.
  void Build();
  // Enters the object into the cell of the position, or takes its first entry out of it
  // (the last entry moving into its place). Nothing for a position without a cell.
  void Add(CZR_GameObject* object, float x, float y, float z);
  void Remove(CZR_GameObject* object, float x, float y, float z);

  // The cell of a position: the column and row it falls in, held to the grid's last column
  // and row, its list made if it has none yet; null when that index has no cell.
  CPtrArray<CZR_GameObject>* CellAt(float x, float y);

  GridPropertyBlock& PropertyBlock() { return m_block; }
  std::uint16_t CellCount() const { return static_cast<std::uint16_t>(m_cells.size()); }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  // The index of the position's cell in m_cells, or -1.
  std::int64_t IndexAt(float x, float y) const;

  std::vector<std::unique_ptr<CPtrArray<CZR_GameObject>>> m_cells;
  GridPropertyBlock m_block{};
  CZR_GameMainFrame* m_pFrame;
};
