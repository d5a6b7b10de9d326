// Conversions from DirectSound's values to OpenAL's.
#pragma once

#include <cmath>

#include "platform/dsound/dsound.h"

namespace dsound {

// Hundredths of a decibel to a linear gain; DSBVOLUME_MIN and below are silence.
inline float VolumeToGain(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

// A left-handed DirectSound vector in OpenAL's right-handed space.
inline D3DVECTOR ToOpenAL(const D3DVECTOR& v) { return {v.x, v.y, -v.z}; }

}  // namespace dsound
