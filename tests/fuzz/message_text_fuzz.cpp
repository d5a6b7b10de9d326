// Fuzzes the reader of ".msg" texts in the three languages the game ships.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_MessageServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  for (int language : {1049, 1033, 1031}) {
    std::FILE* stream = fmemopen(bytes.data(), size == 0 ? 1 : size, "rb");
    if (!stream) return 0;
    CZR_MessageServer texts(nullptr, language);
    texts.ReadText(stream);
    std::fclose(stream);
  }
  return 0;
}
