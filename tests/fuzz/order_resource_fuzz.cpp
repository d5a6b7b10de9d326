// Fuzzes orders: the input is an "ORDR" resource, loaded twice by the order server as it
// reads an order's points on every request.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_OrderServer.h"
#include "Kernel/ZR_ResourceServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  CZR_NameServer names;
  names.AddGroup("Orders", nullptr, "\\")->typeKey = kOrderTypeKey;
  names.AddEntry("Ord_Fuzz.ord", 0, 0, static_cast<std::uint32_t>(size));
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    for (int request = 0; request < 2; ++request) {
      try {
        resources.OrderServer()->GetOrder(MakeResourceID(0, 0));
      } catch (const CZR_Exeption&) {
      }
    }
  }
  std::fclose(archive);
  return 0;
}
