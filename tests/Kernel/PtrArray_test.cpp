/*
 * Checks CPtrArray through its public fields: how constructor arguments become sizes, when the
 * buffer grows, where it stops growing and what the two removals leave behind. Each test builds
 * its own array, fills it with Add and compares the stored pointers with the addresses it put in.
 * The vectors behind those addresses are made at full size first and not resized, so the addresses
 * stay valid through the whole test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Kernel/ZR_PtrArray.h"

namespace {

// Distinct addresses to store; the array never dereferences them.
std::vector<int> Values(std::size_t n) { return std::vector<int>(n); }

// Copies the range from 0 up to m_nCount, so slots past the count play no part in a comparison.
std::vector<int*> Contents(const CPtrArray<int>& array) {
  return std::vector<int*>(array.m_ppItems, array.m_ppItems + array.m_nCount);
}

TEST(PtrArray, ConstructionCountsInUnitsOf16AndClearsEverySlot) {
  struct Case {
    std::uint16_t step16, cap16, step, capacity;
  };
  // The step is step16 * 16, and the capacity is cap16 * 16 - 1, the index of the last slot: 10
  // gives 160 slots and a capacity of 159.
  const Case cases[] = {
      {1, 10, 16, 159}, {10, 10, 160, 159}, {16, 128, 256, 2047}, {1, 16, 16, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step16 " << c.step16 << " cap16 " << c.cap16);
    CPtrArray<int> array(c.step16, c.cap16);
    EXPECT_EQ(array.m_nStep, c.step);
    EXPECT_EQ(array.m_nCapacity, c.capacity);
    EXPECT_EQ(array.m_nCount, 0);
    // The bound is inclusive because m_nCapacity is itself a valid index.
    for (unsigned i = 0; i <= array.m_nCapacity; ++i) ASSERT_EQ(array.m_ppItems[i], nullptr) << i;
  }
}

TEST(PtrArray, GrowsByTheStepWhenTheLastSlotIsFilled) {
  std::vector<int> values = Values(161);
  CPtrArray<int> array(1, 10);
  for (int i = 0; i < 159; ++i) array.Add(&values[i]);
  EXPECT_EQ(array.m_nCapacity, 159);

  // The 160th add fills slot 159, the last one, and the buffer grows within that same add: 159 +
  // 16 = 175.
  array.Add(&values[159]);
  EXPECT_EQ(array.m_nCount, 160);
  EXPECT_EQ(array.m_nCapacity, 175);
  array.Add(&values[160]);  // the grown buffer takes the next item
  for (int i = 0; i < 161; ++i) ASSERT_EQ(array.m_ppItems[i], &values[i]) << i;
}

// One unit gives slots 0 to 15. With a step of 0 the capacity still rises by one whenever the last
// slot fills: the 16th add makes it 16, the 17th makes it 17, and the 20th makes it 20.
TEST(PtrArray, AZeroStepStillMakesRoomForTheNextItem) {
  std::vector<int> values = Values(20);
  CPtrArray<int> array(0, 1);
  for (int i = 0; i < 20; ++i) array.Add(&values[i]);
  EXPECT_EQ(array.m_nCapacity, 20);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(array.m_ppItems[i], &values[i]) << i;
}

// Step 160 from 159 passes 65439 and would wrap the 16-bit capacity; step 16 lands on 0xFFFF
// exactly. Both must hold 65534 items in a buffer that never shrinks, then refuse the next.
TEST(PtrArray, FillsTo65534ItemsThenRefuses) {
  const std::uint16_t steps16[] = {10, 1};
  std::vector<int> values = Values(kPtrArrayMaxCount + 1);
  for (std::uint16_t step16 : steps16) {
    SCOPED_TRACE(testing::Message() << "step16 " << step16);
    CPtrArray<int> array(step16, 10);
    std::uint16_t lastCapacity = array.m_nCapacity;
    for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) {
      array.Add(&values[i]);
      // A capacity that wrapped past 0xFFFF would show up here as a smaller number than the one
      // before.
      ASSERT_GE(array.m_nCapacity, lastCapacity) << i;
      ASSERT_GE(array.m_nCapacity, array.m_nCount) << i;  // slot [count] exists
      lastCapacity = array.m_nCapacity;
    }
    EXPECT_EQ(array.m_nCapacity, 0xFFFF);

    // The refused add leaves the count, the capacity and the stored items as they were.
    array.Add(&values[kPtrArrayMaxCount]);
    EXPECT_EQ(array.m_nCount, kPtrArrayMaxCount);
    EXPECT_EQ(array.m_nCapacity, 0xFFFF);
    for (unsigned i = 0; i < kPtrArrayMaxCount; ++i) ASSERT_EQ(array.m_ppItems[i], &values[i]) << i;
  }
}

TEST(PtrArray, RemoveAtKeepsTheOrder) {
  int a = 0, b = 0, c = 0;
  struct Case {
    std::uint16_t index;
    std::vector<int*> left;
  };
  // Index 3 equals the count and 0xFFFF is the largest index that can be passed; both are out of
  // range and must change nothing.
  const Case cases[] = {
      {0, {&b, &c}}, {1, {&a, &c}}, {2, {&a, &b}}, {3, {&a, &b, &c}}, {0xFFFF, {&a, &b, &c}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "index " << test.index);
    CPtrArray<int> array(1, 1);
    for (int* item : {&a, &b, &c}) array.Add(item);
    array.RemoveAt(test.index);
    EXPECT_EQ(Contents(array), test.left);
  }

  CPtrArray<int> empty(1, 1);
  empty.RemoveAt(0);
  EXPECT_EQ(empty.m_nCount, 0);
}

TEST(PtrArray, RemoveSwapMovesTheLastItemIntoTheFirstMatch) {
  int a = 0, b = 0, c = 0, absent = 0;
  struct Case {
    std::vector<int*> held;
    int* removed;
    std::vector<int*> left;
  };
  const Case cases[] = {
      {{&a, &b, &c}, &a, {&c, &b}},
      {{&a, &b, &c}, &c, {&a, &b}},
      {{&a, &b, &c}, &absent, {&a, &b, &c}},
      {{&a, &b, &a}, &a, {&a, &b}},  // only the first match goes; the last item takes its slot
      {{&a}, &a, {}},
      {{}, &a, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "holding " << test.held.size());
    CPtrArray<int> array(1, 1);
    for (int* item : test.held) array.Add(item);
    array.RemoveSwap(test.removed);
    EXPECT_EQ(Contents(array), test.left);
  }
}

}  // namespace
