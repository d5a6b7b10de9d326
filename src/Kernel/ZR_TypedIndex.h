// The slot of a load-by-ID server for an ID that callers pass unchecked: an ID of another
// type would otherwise pick a slot of the server's own type by its dense index.
#pragma once

#include <cstdint>

#include "Kernel/ZR_NameServer.h"

// The dense index of the ID among the entries of its type when it names an entry of a
// group of that type key; -1 otherwise.
inline int IndexOfType(const CZR_NameServer& names, ResourceID id, std::uint32_t typeKey) {
  if (id == kNoResource) return -1;
  const ResourceGroup* group = names.GetGroup(GroupOf(id));
  if (!group || group->typeKey != typeKey) return -1;
  return names.IdToIndex(id);
}
