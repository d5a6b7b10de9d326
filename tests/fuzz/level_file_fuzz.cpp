// Fuzzes level files: the input is a ".lvl" resource read into a fresh level object.
#include <cstdint>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Level.h"
#include "MemoryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Levels", 0);
  archive.Entry("Lvl_Fuzz.lvl", 0, archive.Size());
  if (!archive.Open()) return 0;
  archive.frame.m_pLevel = new CZR_Level(&archive.frame);
  try {
    archive.frame.LoadLevel(MakeResourceID(0, 0));
  } catch (const CZR_Exeption&) {
  }
  archive.frame.DeleteLevel();
  return 0;
}
