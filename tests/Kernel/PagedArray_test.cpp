/*
 * Pins the paged pointer table: stored slots keep their address while the count grows and shrinks,
 * and an index at or past the count yields one shared null slot. The tests take slot addresses
 * early and compare them after later calls, which is how a moved or replaced page would show.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Kernel/ZR_PagedArray.h"
#include "Kernel/ZR_PtrArray.h"

namespace {

using Table = CZR_PagedArray<int*>;

TEST(PagedArray, ReadsAtOrPastTheCountLandOnTheNullSentinel) {
  int a = 0, b = 0;
  Table table;
  int** const sentinel = table.At(0);
  EXPECT_EQ(*sentinel, nullptr);

  table.Add(&a);
  table.Add(&b);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(*table.At(0), &a);
  EXPECT_EQ(table.ValueAt(1), &b);
  EXPECT_NE(table.At(1), sentinel);
  for (std::uint16_t past : {2, 3, 0xFFFF}) {
    EXPECT_EQ(table.At(past), sentinel) << past;
    EXPECT_EQ(table.ValueAt(past), nullptr) << past;
  }
}

TEST(PagedArray, MakesTheNextPageAtThe255thAdd) {
  std::vector<int> values(256);
  Table table;
  EXPECT_TRUE(table.HasPage(0));
  for (int i = 0; i < 254; ++i) table.Add(&values[i]);
  // After 254 adds page 1 is still absent; values[254] is the 255th.
  EXPECT_FALSE(table.HasPage(1));
  table.Add(&values[254]);
  EXPECT_TRUE(table.HasPage(1));
  EXPECT_FALSE(table.HasPage(2));
}

TEST(PagedArray, RemoveLastKeepsTheSlotAndReturnsTheNewCount) {
  int a = 0, b = 0;
  Table table;
  EXPECT_EQ(table.RemoveLast(), 0);
  table.Add(&a);
  table.Add(&b);
  int** const last = table.At(1);

  EXPECT_EQ(table.RemoveLast(), 1);
  // The old slot still holds &b, yet ValueAt(1) is null because the count, now 1, decides.
  EXPECT_EQ(*last, &b);
  EXPECT_EQ(table.ValueAt(1), nullptr);
  EXPECT_EQ(table.RemoveLast(), 0);
  EXPECT_EQ(table.RemoveLast(), 0);
}

// Crossing a page boundary again after removals must reuse the page, not replace it.
TEST(PagedArray, ReaddingAcrossAPageBoundaryKeepsThePage) {
  std::vector<int> values(257);
  Table table;
  for (int i = 0; i < 257; ++i) table.Add(&values[i]);
  int** const slot256 = table.At(256);
  // Three removals bring the count from 257 to 254, so the next add is again the 255th, the one
  // that makes page 1.
  for (int i = 0; i < 3; ++i) table.RemoveLast();
  for (int i = 254; i < 257; ++i) table.Add(&values[i]);
  EXPECT_EQ(table.At(256), slot256);
  EXPECT_EQ(*slot256, &values[256]);
}

TEST(PagedArray, FillsTo65534EntriesWithoutMovingAnyThenRefuses) {
  std::vector<int> values(kPtrArrayMaxCount + 1);
  std::vector<int**> slots;
  Table table;
  for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) {
    table.Add(&values[i]);
    slots.push_back(table.At(static_cast<std::uint16_t>(i)));
  }
  int** const sentinel = table.At(kPtrArrayMaxCount);

  // One add too many is dropped: the count stays and the sentinel is not overwritten.
  table.Add(&values[kPtrArrayMaxCount]);
  EXPECT_EQ(table.Count(), kPtrArrayMaxCount);
  EXPECT_EQ(table.At(kPtrArrayMaxCount), sentinel);
  EXPECT_EQ(*sentinel, nullptr);
  for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    ASSERT_EQ(table.At(index), slots[i]) << i;
    ASSERT_EQ(table.ValueAt(index), &values[i]) << i;
  }
}

}  // namespace
