// Fuzzes level files: the input is a ".lvl" resource read into a fresh level object.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);  // fmemopen takes no empty buffer; the entry ends before this byte
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  CZR_NameServer names;
  names.AddGroup("Levels", nullptr, "\\");
  names.AddEntry("Lvl_Fuzz.lvl", 0, 0, static_cast<std::uint32_t>(size));
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    frame.m_pLevel = new CZR_Level(&frame);
    try {
      frame.LoadLevel(MakeResourceID(0, 0));
    } catch (const CZR_Exeption&) {
    }
    frame.DeleteLevel();
    frame.m_pResourceServer = nullptr;
  }
  frame.m_pNameServer = nullptr;
  frame.m_pIOManager = nullptr;
  std::fclose(archive);
  return 0;
}
