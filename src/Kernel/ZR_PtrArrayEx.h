// The physics engine's growable pointer array: a CPtrArray relative that also keeps the index
// of the last added item. The engine removes entries itself through the public fields (moving
// the last item into the hole or shifting the tail down, subtracting 1 from both m_nCount and
// m_nLastIndex) and empties a list by setting m_nCount to 0. It never deletes the items.
#pragma once

#include <cstdint>

class CPtrArrayEx {
 public:
  // Room for `size` items (capacity size - 1), growing by `step` items; the slots are not cleared.
  CPtrArrayEx(std::uint16_t size, std::uint16_t step);
  ~CPtrArrayEx();
  CPtrArrayEx(const CPtrArrayEx&) = delete;
  CPtrArrayEx& operator=(const CPtrArrayEx&) = delete;

  // Appends at index count and advances the last index; refused, storing nothing, once the
  // array holds 65534 items.
  void Add(void* item);

  // Read items directly as m_ppItems[i] for i below m_nCount.
  void** m_ppItems;
  std::uint16_t m_nCount = 0;
  // -1 while nothing was added; one less than the count while only appends and the engine's
  // removals touch the list. 32-bit so that every index up to 65533 is represented.
  std::int32_t m_nLastIndex = -1;
  // Index of the buffer's last slot: the buffer has m_nCapacity + 1 slots.
  std::uint16_t m_nCapacity;
  std::uint16_t m_nStep;
  // Set to 0 on construction; nothing in the engine reads it.
  std::uint32_t m_nReserved = 0;
};
