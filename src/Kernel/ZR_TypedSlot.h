// The slot of a load-by-ID server that owns one object per resource of its type.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_TypedIndex.h"

// The slot of the ID among the slots, which follow the dense index of the type's entries;
// null for -1, without a name server, and for an ID that names no entry of the type.
template <typename T>
std::unique_ptr<T>* TypedSlot(const CZR_NameServer* names, ResourceID id, std::uint32_t typeKey,
                              std::vector<std::unique_ptr<T>>& slots) {
  const int index = names ? IndexOfType(*names, id, typeKey) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
  return &slots[static_cast<std::size_t>(index)];
}
