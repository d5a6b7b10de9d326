// A two-level table of up to 65534 pointers: 256 pages of 256 slots. Pages are never moved or
// freed before the table is, so a slot's address stays valid for the table's life. Reads at or
// past the count land on a sentinel slot that holds null. The entries are not owned.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Kernel/ZR_PtrArray.h"

template <typename TPtr>
class CZR_PagedArray {
  static_assert(std::is_pointer_v<TPtr>, "CZR_PagedArray holds pointers");

 public:
  static constexpr unsigned kPageSlots = 256;

  CZR_PagedArray() { m_pages[0] = NewPage(); }
  virtual ~CZR_PagedArray() = default;
  CZR_PagedArray(const CZR_PagedArray&) = delete;
  CZR_PagedArray& operator=(const CZR_PagedArray&) = delete;

  std::uint16_t Count() const { return m_nCount; }
  // Whether page p has been allocated yet.
  bool HasPage(std::uint8_t page) const { return m_pages[page] != nullptr; }

  // Stores at slot count; refused, storing nothing, once the table holds 65534 entries. The
  // next page is made one entry before it is first needed, so slot [count] always exists.
  void Add(TPtr entry) {
    if (m_nCount >= kPtrArrayMaxCount) return;
    *Slot(m_nCount++) = entry;
    if ((m_nCount & 0xFF) == 0xFF) {
      std::unique_ptr<TPtr[]>& next = m_pages[(m_nCount >> 8) + 1];
      if (!next) next = NewPage();  // a remove and re-add may cross this count again
    }
  }

  // Address of slot i, or of the sentinel when i is at or past the count.
  TPtr* At(std::uint16_t i) { return i < m_nCount ? Slot(i) : &m_sentinel; }

  // The entry in slot i, or null when i is at or past the count.
  TPtr ValueAt(std::uint16_t i) const { return i < m_nCount ? *Slot(i) : nullptr; }

  // Drops the last entry (its slot keeps the old value) and returns the new count; 0 when empty.
  std::uint16_t RemoveLast() {
    if (m_nCount > 0) --m_nCount;
    return m_nCount;
  }

 private:
  static std::unique_ptr<TPtr[]> NewPage() {
    return std::unique_ptr<TPtr[]>(new TPtr[kPageSlots]);  // slots left uninitialised
  }

  TPtr* Slot(std::uint16_t i) const { return &m_pages[i >> 8][i & 0xFF]; }

  std::uint16_t m_nCount = 0;
  std::unique_ptr<TPtr[]> m_pages[kPageSlots];
  TPtr m_sentinel = nullptr;
};
