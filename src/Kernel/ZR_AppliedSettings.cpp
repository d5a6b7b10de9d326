#include "Kernel/ZR_AppliedSettings.h"

#include <cmath>

#include "Kernel/ZR_SaveRecords.h"

std::int32_t GlobalBrightness = kBrightnessNeutral;

std::int32_t AppliedVolume(std::int32_t volume, bool switchedOn) {
  return !switchedOn || volume == kVolumeMin ? kSilentVolume : volume;
}

// 257 spreads the 8-bit index over the whole 16-bit entry, so that the neutral 5000 builds
// the identity ramp (i x 257) and the picture shows as it was drawn.
WORD GammaRampEntry(std::int32_t brightness, int index) {
  double value = brightness * 0.0002 * index * 257;
  if (value > 65535.0) value = 65535.0;
  if (value < 0.0) value = 0.0;
  return static_cast<WORD>(std::ceil(value - 0.5));
}

void ApplyGammaRamp(IDirect3DDevice8* device, std::int32_t brightness) {
  if (!device) return;
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    const WORD entry = GammaRampEntry(brightness, i);
    ramp.red[i] = entry;
    ramp.green[i] = entry;
    ramp.blue[i] = entry;
  }
  device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
}
