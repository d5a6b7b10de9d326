// Fuzzes particle effects: the input is a ".pts" resource, loaded into a particle system
// and ticked a few frames. A second entry over the first half of the bytes makes records
// run past their resource into the rest of the archive. No device and no texture group:
// the effect is neither drawn nor given textures.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_ResourceServer.h"
#include "platform/crt/crt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  const auto whole = static_cast<std::uint32_t>(size);
  CZR_NameServer names;
  names.AddGroup("Effects", nullptr, "\\")->typeKey = 1;
  names.AddEntry("SFX_Fuzz.pts", 0, 0, whole);
  names.AddEntry("SFX_SpeedBall.pts", 0, 0, whole / 2);
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    crt::srand(1);
    for (std::uint16_t entry = 0; entry < 2; ++entry) {
      try {
        CZR_ParticleSystem system(&frame, MakeResourceID(0, entry));
        for (int tick = 0; tick < 3; ++tick) system.Update(33.0f);
      } catch (const CZR_Exeption&) {
      }
    }
  }
  std::fclose(archive);
  return 0;
}
