/*
 * Appends first and grows afterwards, so between calls the slot after the last item exists.
 */
#include "Kernel/ZR_PtrArrayEx.h"

#include <cstdlib>

#include "Kernel/ZR_Memory.h"
#include "Kernel/ZR_PtrArray.h"

using ptr_array_detail::GrownCapacity;
using ptr_array_detail::SlotBytes;

// Sized from the capacity, so even a size of 0 (capacity 0xFFFF) leaves slot [count] free.
CPtrArrayEx::CPtrArrayEx(std::uint16_t size, std::uint16_t step)
    : m_nCapacity(static_cast<std::uint16_t>(size - 1)), m_nStep(step) {
  m_ppItems = static_cast<void**>(CheckedMalloc(SlotBytes(m_nCapacity)));
}

CPtrArrayEx::~CPtrArrayEx() { std::free(m_ppItems); }

void CPtrArrayEx::Add(void* item) {
  if (m_nCount >= kPtrArrayMaxCount) return;
  m_ppItems[m_nCount++] = item;
  // Counted on its own, not derived from m_nCount, so whoever edits the list must adjust both.
  ++m_nLastIndex;
  // Size 4 means capacity 3: the fourth append makes the count 4 and grows the buffer at once.
  if (m_nCount <= m_nCapacity) return;
  const std::uint16_t capacity = GrownCapacity(m_nCapacity, m_nStep, m_nCount);
  m_ppItems = static_cast<void**>(CheckedRealloc(m_ppItems, SlotBytes(capacity)));
  m_nCapacity = capacity;
}
