// How the player's settings reach the sound and the screen: the master volume a volume
// setting gives, and the gamma ramp of a brightness. The start-up and the options screen
// apply them alike.
#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8.h"

// The silence of a master volume offset, in hundredths of a decibel.
inline constexpr std::int32_t kSilentVolume = -10000;

// The brightness the gamma ramp was last built from; 5000 is neutral.
extern std::int32_t GlobalBrightness;

// The master offset of a volume setting: silence when its switch is off or the setting
// stands at the sliders' bottom (-5000), else the setting itself.
std::int32_t AppliedVolume(std::int32_t volume, bool switchedOn);

// Entry i (0 to 255) of the ramp of a brightness: brightness x 0.0002 x i x 257, within 0
// and 65535, to the nearest integer with an exact half going down. 5000 gives the identity
// ramp, i x 257.
WORD GammaRampEntry(std::int32_t brightness, int index);

// Sets the device's ramp of the brightness, red, green and blue alike, with calibration.
// Nothing without a device.
void ApplyGammaRamp(IDirect3DDevice8* device, std::int32_t brightness);
