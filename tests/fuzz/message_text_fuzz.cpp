// Fuzzes the reader of ".msg" texts in the three languages the game ships. The bytes of a
// next entry follow the message's, as in the archive: no read may reach into them.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_MessageServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.insert(bytes.end(), 64, 0x11);
  for (int language : {1049, 1033, 1031}) {
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream) return 0;
    CZR_MessageServer texts(nullptr, language);
    texts.ReadText(stream, static_cast<std::uint32_t>(size));
    if (std::ftell(stream) > static_cast<long>(size)) __builtin_trap();
    std::fclose(stream);
  }
  return 0;
}
