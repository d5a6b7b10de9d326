// Fuzzes the archive directory reader with plain directory bytes, scrambled here as the
// archive stores them, then looks up every name it loaded.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_NameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> stored(data, data + size);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = archive::ScrambleByte(stored[i], i);
  stored.push_back(0);  // fmemopen needs a buffer of at least one byte
  std::FILE* stream = fmemopen(stored.data(), size == 0 ? 1 : size, "rb");
  if (!stream) return 0;
  CZR_NameServer names;
  try {
    names.Load(stream);
  } catch (const CZR_Exeption&) {
  }
  std::fclose(stream);
  for (std::uint16_t g = 0; g < names.GroupCount(); ++g) {
    const ResourceGroup* group = names.GetGroup(g);
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      ResourceID id = names.IdByName(names.GetName(g, e));
      names.GetPath(id);
      names.IndexToId(names.IdToIndex(id), group->typeKey);
    }
  }
  return 0;
}
