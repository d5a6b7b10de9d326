// The kernel's growable array of pointers. It never creates or deletes the objects it points
// to: the holder does. Counts and sizes are 16-bit; an array holds at most 65534 items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Kernel/ZR_Memory.h"

// An append is refused while the count is above 0xFFFD, so an array holds at most this many.
inline constexpr std::uint16_t kPtrArrayMaxCount = 0xFFFE;

namespace ptr_array_detail {

// The capacity after one growth step: capacity + step, but never below the count (so a step
// of 0 still makes room) and never past 0xFFFF (so the 16-bit figure cannot wrap and shrink
// the buffer). With at most 65534 items, 0xFFFF always leaves slot [count] free.
std::uint16_t GrownCapacity(std::uint16_t capacity, std::uint16_t step, std::uint16_t count);

// Bytes of a buffer whose last slot has index `capacity`.
inline std::size_t SlotBytes(std::uint16_t capacity) {
  return (std::size_t{capacity} + 1) * sizeof(void*);
}

}  // namespace ptr_array_detail

template <typename T>
class CPtrArray {
 public:
  // step16 and cap16 count in units of 16 items: (1, 10) gives step 16 and capacity 159.
  CPtrArray(std::uint16_t step16, std::uint16_t cap16)
      : m_nCapacity(static_cast<std::uint16_t>(cap16 * 16 - 1)),
        m_nStep(static_cast<std::uint16_t>(step16 * 16)) {
    m_ppItems = static_cast<T**>(CheckedMalloc(ptr_array_detail::SlotBytes(m_nCapacity)));
    std::fill_n(m_ppItems, std::size_t{m_nCapacity} + 1, nullptr);
  }
  virtual ~CPtrArray() { std::free(m_ppItems); }
  CPtrArray(const CPtrArray&) = delete;
  CPtrArray& operator=(const CPtrArray&) = delete;

  // Appends at index count; refused, storing nothing, once the array holds 65534 items.
  void Add(T* item) {
    if (m_nCount >= kPtrArrayMaxCount) return;
    m_ppItems[m_nCount++] = item;
    if (m_nCount > m_nCapacity) Grow();
  }

  // Removes the item at the index, keeping the order; an index at or past the count does nothing.
  void RemoveAt(std::uint16_t index) {
    if (index >= m_nCount) return;
    std::copy(m_ppItems + index + 1, m_ppItems + m_nCount, m_ppItems + index);
    --m_nCount;
  }

  // Replaces the first slot holding the item by the last item; nothing when it is not held.
  void RemoveSwap(T* item) {
    T** const end = m_ppItems + m_nCount;
    T** const found = std::find(m_ppItems, end, item);
    if (found == end) return;
    *found = end[-1];
    --m_nCount;
  }

  // Read items directly as m_ppItems[i] for i below m_nCount.
  T** m_ppItems;
  std::uint16_t m_nCount = 0;
  // Index of the buffer's last slot: the buffer has m_nCapacity + 1 slots, and
  // m_nCount <= m_nCapacity at rest, so slot [m_nCount] always exists.
  std::uint16_t m_nCapacity;
  std::uint16_t m_nStep;

 private:
  // The capacity changes only once the larger buffer exists.
  void Grow() {
    const std::uint16_t capacity =
        ptr_array_detail::GrownCapacity(m_nCapacity, m_nStep, m_nCount);
    m_ppItems = static_cast<T**>(CheckedRealloc(m_ppItems, ptr_array_detail::SlotBytes(capacity)));
    m_nCapacity = capacity;
  }
};
