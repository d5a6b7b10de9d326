// Fuzzes orders: the input is an "ORDR" resource, loaded twice by the order server as it
// reads an order's points on every request.
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_OrderServer.h"
#include "MemoryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Orders", kOrderTypeKey);
  archive.Entry("Ord_Fuzz.ord", 0, archive.Size());
  if (!archive.Open()) return 0;
  for (int request = 0; request < 2; ++request) {
    try {
      archive.resources->OrderServer()->GetOrder(MakeResourceID(0, 0));
    } catch (const CZR_Exeption&) {
    }
  }
  return 0;
}
