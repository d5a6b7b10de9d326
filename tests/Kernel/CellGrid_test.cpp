#include "Kernel/ZR_CellGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "Kernel/ZR_GameObject.h"

namespace {

std::unique_ptr<CZR_CellGrid> Grid(float columns, float rows, float width, float height) {
  auto grid = std::make_unique<CZR_CellGrid>(nullptr);
  GridPropertyBlock& block = grid->PropertyBlock();
  block.columns = columns;
  block.rows = rows;
  block.cellWidth = width;
  block.cellHeight = height;
  grid->Build();
  return grid;
}

TEST(CellGrid, PositionsFallInTheirCellHeldToTheGrid) {
  CZR_CellGrid grid(nullptr);
  EXPECT_EQ(grid.PropertyBlock().size, 36u);
  EXPECT_EQ(grid.PropertyBlock().kind, 16u);
  EXPECT_EQ(grid.CellCount(), 0);
  EXPECT_EQ(grid.CellAt(0, 0), nullptr);

  GridPropertyBlock& block = grid.PropertyBlock();
  block.columns = 4;
  block.rows = 3;
  block.cellWidth = 10;
  block.cellHeight = 20;
  grid.Build();
  ASSERT_EQ(grid.CellCount(), 12);
  // Cell k = column + row * 4, found from the middle of each cell.
  std::set<CPtrArray<CZR_GameObject>*> distinct;
  std::vector<CPtrArray<CZR_GameObject>*> cells;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) cells.push_back(grid.CellAt(column * 10.0f + 5, row * 20.0f + 10));
  }
  distinct.insert(cells.begin(), cells.end());
  EXPECT_EQ(distinct.size(), 12u);
  EXPECT_EQ(distinct.count(nullptr), 0u);
  const struct {
    float x, y;
    int cell;
  } cases[] = {
      {0, 0, 0},    {9.9f, 19.9f, 0}, {10, 0, 1},  {35, 45, 11}, {-5, -5, 0},
      {1000, 0, 3}, {0, 1000, 8},     {25, 20, 6}, {NAN, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.CellAt(c.x, c.y), cells[c.cell]) << c.x << ", " << c.y;
}

// Sizes that are not whole numbers, or not sizes at all, make fewer cells than a column and
// row index can reach; no position may name a cell past them.
TEST(CellGrid, OddSizesNeverNameACellPastTheGrid) {
  EXPECT_EQ(Grid(2.5f, 2.5f, 1, 1)->CellCount(), 6);
  EXPECT_EQ(Grid(-3, 4, 1, 1)->CellCount(), 0);
  EXPECT_EQ(Grid(NAN, 4, 1, 1)->CellCount(), 0);
  EXPECT_EQ(Grid(1000, 1000, 1, 1)->CellCount(), 0xFFFF);
  for (float columns : {0.5f, 2.5f, 1000.0f, -1.0f}) {
    std::unique_ptr<CZR_CellGrid> grid = Grid(columns, 300, 1, 1);
    for (float at : {0.0f, 1.0f, 299.0f, 1e9f}) {
      CPtrArray<CZR_GameObject>* cell = grid->CellAt(at, at);
      if (!cell) continue;
      cell->Add(nullptr);  // a cell that exists takes an entry
      EXPECT_EQ(cell->m_nCount, 1);
      cell->m_nCount = 0;
    }
  }
  // Without a cell size every position lies in the first column or row.
  std::unique_ptr<CZR_CellGrid> flat = Grid(4, 4, 0, -1);
  EXPECT_EQ(flat->CellAt(100, 100), flat->CellAt(0, 0));
}

TEST(CellGrid, AddAndRemoveKeepTheCellsList) {
  std::unique_ptr<CZR_CellGrid> owned = Grid(2, 2, 10, 10);
  CZR_CellGrid& grid = *owned;
  CZR_GameObject a(nullptr, &grid, nullptr);
  CZR_GameObject b(nullptr, &grid, nullptr);
  CZR_GameObject c(nullptr, &grid, nullptr);
  grid.Add(&a, 15, 5, 0);
  grid.Add(&b, 12, 2, 99);
  grid.Add(&c, 19, 9, 0);
  CPtrArray<CZR_GameObject>& cell = *grid.CellAt(15, 5);
  ASSERT_EQ(cell.m_nCount, 3);
  grid.Remove(&a, 11, 1, 0);  // the last entry takes the removed one's place
  ASSERT_EQ(cell.m_nCount, 2);
  EXPECT_EQ(cell.m_ppItems[0], &c);
  EXPECT_EQ(cell.m_ppItems[1], &b);
  grid.Remove(&b, 1, 1, 0);  // not in that cell: left alone
  EXPECT_EQ(cell.m_nCount, 2);
  EXPECT_EQ(grid.CellAt(1, 1)->m_nCount, 0);
}

}  // namespace
