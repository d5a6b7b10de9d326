// Fuzzes the reader of "CreateEnemyChekingData.dat". The first byte is the number of scene
// layers; the rest is the file. A damaged file may only raise the kernel's fatal exception;
// what is read has one list per layer, no empty places and no more than a list holds.
#include <cstdint>
#include <cstdlib>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_PtrArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t layers = data[0];
  try {
    const LayerIdLists read = ReadLayerIdLists({data + 1, size - 1}, layers);
    if (read.lists.size() != layers) std::abort();
    for (const auto& list : read.lists) {
      if (list.size() > kPtrArrayMaxCount) std::abort();
      for (ResourceID id : list) {
        if (id == kNoResource) std::abort();
      }
    }
  } catch (const CZR_FatalExeption&) {
  }
  return 0;
}
