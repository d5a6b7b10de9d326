#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_PtrArrayEx.h"

namespace {

TEST(PtrArrayEx, ConstructionTakesTheSizeInItems) {
  CPtrArrayEx array(100, 100);
  EXPECT_EQ(array.m_nCapacity, 99);
  EXPECT_EQ(array.m_nStep, 100);
  EXPECT_EQ(array.m_nCount, 0);
  EXPECT_EQ(array.m_nLastIndex, -1);
  EXPECT_EQ(array.m_nReserved, 0u);
}

TEST(PtrArrayEx, AddTracksTheLastIndexAndGrowsWhenFull) {
  std::vector<int> values(21);
  CPtrArrayEx array(20, 20);
  for (int i = 0; i < 20; ++i) {
    array.Add(&values[i]);
    ASSERT_EQ(array.m_nLastIndex, i);
  }
  EXPECT_EQ(array.m_nCapacity, 39);  // the 20th add filled slot 19, the last of the buffer

  array.Add(&values[20]);
  EXPECT_EQ(array.m_nCount, 21);
  EXPECT_EQ(array.m_nLastIndex, 20);
  for (int i = 0; i < 21; ++i) ASSERT_EQ(array.m_ppItems[i], &values[i]) << i;
}

// The engine removes by moving the last item into the hole and adjusts both figures itself;
// the next add must land right after the remaining items.
TEST(PtrArrayEx, AddContinuesAfterARemovalOnTheFields) {
  int a = 0, b = 0, c = 0, d = 0;
  CPtrArrayEx array(2, 2);
  for (int* item : {&a, &b, &c}) array.Add(item);
  array.m_ppItems[0] = array.m_ppItems[--array.m_nCount];
  --array.m_nLastIndex;

  array.Add(&d);
  EXPECT_EQ(array.m_nCount, 3);
  EXPECT_EQ(array.m_nLastIndex, 2);
  EXPECT_EQ(array.m_ppItems[0], &c);
  EXPECT_EQ(array.m_ppItems[1], &b);
  EXPECT_EQ(array.m_ppItems[2], &d);
}

// Growth by 100 from 99 passes 0xFFFF before the count limit; the buffer must keep up, and the
// last index must stay exact past 32767.
TEST(PtrArrayEx, FillsTo65534ItemsThenRefuses) {
  std::vector<int> values(kPtrArrayMaxCount + 1);
  CPtrArrayEx array(100, 100);
  for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) {
    array.Add(&values[i]);
    ASSERT_GE(array.m_nCapacity, array.m_nCount) << i;  // slot [count] exists
  }
  EXPECT_EQ(array.m_nLastIndex, kPtrArrayMaxCount - 1);

  array.Add(&values[kPtrArrayMaxCount]);
  EXPECT_EQ(array.m_nCount, kPtrArrayMaxCount);
  EXPECT_EQ(array.m_nLastIndex, kPtrArrayMaxCount - 1);
  for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) ASSERT_EQ(array.m_ppItems[i], &values[i]) << i;
}

TEST(PtrArrayEx, ASizeOfZeroStillHoldsItems) {
  int a = 0, b = 0;
  CPtrArrayEx array(0, 1);
  array.Add(&a);
  array.Add(&b);
  EXPECT_EQ(array.m_nCount, 2);
  EXPECT_EQ(array.m_ppItems[1], &b);
}

}  // namespace
