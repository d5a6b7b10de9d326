/*
 * Settings travel in two steps: between profile and frame, and from the frame to the globals, the
 * sound and music managers and the gamma ramp. Taking or resetting them changes the frame alone,
 * so one of the Apply functions must follow before they have an effect.
 */
#include "Kernel/ZR_PlayerSettings.h"

#include <array>

#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_SoundScreen.h"

namespace {

// In the order the profile keeps them.
template <typename Frame>
auto OptionBytes(Frame& frame) {
  // Gives pointers, so one list serves both directions; a const frame yields pointers to const
  // bytes. The position here is the index in the profile's options, so reordering would mix up
  // stored settings.
  return std::array{&frame.V_Check_Hints,     &frame.V_Check_Shadow, &frame.V_Check_Effect, &frame.V_Check_MuteSound,
                    &frame.V_Check_MuteMusic, &frame.V_Check_Camera, &frame.V_Check_ExpTime};
}

}  // namespace

void TakePlayerSettings(CZR_GameMainFrame& frame, const PlayerProfile& profile) {
  const auto options = OptionBytes(frame);
  // Stops the build when the list and the profile's array differ in length, which would send the
  // loops past an end.
  static_assert(std::tuple_size_v<decltype(options)> == kProfileOptionCount);
  for (std::size_t i = 0; i < kProfileOptionCount; ++i) *options[i] = profile.options[i];
  frame.V_ScrollPosSound = profile.soundVolume;
  frame.V_ScrollPosMusic = profile.musicVolume;
  frame.V_ScrollPosBright = profile.brightness;
}

void StorePlayerSettings(const CZR_GameMainFrame& frame, PlayerProfile& profile) {
  const auto options = OptionBytes(frame);
  for (std::size_t i = 0; i < kProfileOptionCount; ++i) profile.options[i] = *options[i];
  profile.soundVolume = frame.V_ScrollPosSound;
  profile.musicVolume = frame.V_ScrollPosMusic;
  profile.brightness = frame.V_ScrollPosBright;
}

void ResetPlayerSettings(CZR_GameMainFrame& frame) {
  // V_Check_Camera and V_Check_ExpTime are not written and keep their values.
  frame.V_Check_Hints = frame.V_Check_Shadow = frame.V_Check_Effect = 1;
  frame.V_Check_MuteSound = frame.V_Check_MuteMusic = 1;
  frame.V_ScrollPosSound = 0;
  frame.V_ScrollPosMusic = 0;
  frame.V_ScrollPosBright = kBrightnessNeutral;
}

void ApplyFrameSettings(CZR_GameMainFrame& frame) {
  ApplySoundVolume(frame);
  ApplyMusicVolume(frame);
  ApplyBrightness(frame);
}

void ApplySoundVolume(CZR_GameMainFrame& frame) {
  // The global is set first because ApplyMasterVolume takes no argument. It is set without a sound
  // manager too.
  GlobalSoundVolume = AppliedVolume(frame.V_ScrollPosSound, frame.V_Check_MuteSound != 0);
  if (frame.m_pSoundManager) frame.m_pSoundManager->ApplyMasterVolume();
}

void ApplyMusicVolume(CZR_GameMainFrame& frame) {
  GlobalMusicVolume = AppliedVolume(frame.V_ScrollPosMusic, frame.V_Check_MuteMusic != 0);
  if (frame.m_pMusicManager) frame.m_pMusicManager->SetVolume(GlobalMusicVolume);
}

void ApplyBrightness(CZR_GameMainFrame& frame) {
  GlobalBrightness = frame.V_ScrollPosBright;
  ApplyGammaRamp(frame.m_pDevice, GlobalBrightness);
}
