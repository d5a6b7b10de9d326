// Fuzzes the block stream: the resource's own bytes choose the reads (a byte before each:
// value, short, text or self-sized block) until a read fails. Another entry follows the
// resource in the archive: no read may reach into it.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

namespace {

struct Record : ParamBlock {
  std::uint8_t fields[56];
};

void ReadUntilFailure(CZR_BinaryServer& stream) {
  for (;;) {
    std::uint8_t op = 0;
    stream.ReadByte(op);
    std::int32_t value;
    std::uint16_t shortValue;
    std::string text;
    Record record;
    switch (op % 4) {
      case 0: stream.ReadInt(value); break;
      case 1: stream.ReadShort(shortValue); break;
      case 2: stream.ReadString(text); break;
      case 3: stream.ReadBlock(record, sizeof record); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::uint32_t kNextSize = 64;
  std::vector<uint8_t> bytes(data, data + size);
  bytes.insert(bytes.end(), kNextSize, 0x11);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  const auto entrySize = static_cast<std::uint32_t>(size);
  CZR_NameServer names;
  names.AddGroup("Data", nullptr, "\\");
  names.AddEntry("Data.bin", 0, 0, entrySize);
  names.AddEntry("Next.bin", 0, entrySize, kNextSize);
  names.BuildIndex();
  CZR_IOManager io(archive, &names, nullptr);
  {
    CZR_BinaryServer stream(&io);
    try {
      if (stream.OpenRead(0)) ReadUntilFailure(stream);
    } catch (const CZR_Exeption&) {
    }
  }
  if (std::ftell(archive) > static_cast<long>(entrySize)) __builtin_trap();
  std::fclose(archive);
  return 0;
}
