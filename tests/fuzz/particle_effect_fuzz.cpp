// Fuzzes particle effects: the input is a ".pts" resource, loaded into a particle system
// and ticked a few frames. A second entry over the first half of the bytes makes records
// run past their resource into the rest of the archive. No device and no texture group:
// the effect is neither drawn nor given textures.
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "MemoryArchive.h"
#include "platform/crt/crt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Effects", 1);
  archive.Entry("SFX_Fuzz.pts", 0, archive.Size());
  archive.Entry("SFX_SpeedBall.pts", 0, archive.Size() / 2);
  if (!archive.Open()) return 0;
  crt::srand(1);
  for (std::uint16_t entry = 0; entry < 2; ++entry) {
    try {
      CZR_ParticleSystem system(&archive.frame, MakeResourceID(0, entry));
      for (int tick = 0; tick < 3; ++tick) system.Update(33.0f);
    } catch (const CZR_Exeption&) {
    }
  }
  return 0;
}
