// A player's settings in the frame: taken from the profile into the frame's option bytes and
// sliders, and applied from there to the sounds and the screen. The start-up and the
// profiles screen do it alike.
#pragma once

class CZR_GameMainFrame;
struct PlayerProfile;

// The profile's seven option bytes, sound and music volumes and brightness into the frame.
void TakePlayerSettings(CZR_GameMainFrame& frame, const PlayerProfile& profile);
// The frame's seven option bytes, volumes and brightness into the profile.
void StorePlayerSettings(const CZR_GameMainFrame& frame, PlayerProfile& profile);
// The frame's defaults: every option on but the camera and the expected time, silent-free
// volumes of 0, the neutral brightness.
void ResetPlayerSettings(CZR_GameMainFrame& frame);
// GlobalSoundVolume and GlobalMusicVolume from the frame's sliders and switches (the playing
// sounds and the music take the new volumes), and the gamma ramp of its brightness.
void ApplyFrameSettings(CZR_GameMainFrame& frame);
// Its three parts, each on its own: the busy channels at GlobalSoundVolume from the sound
// slider and switch; the music's master volume at GlobalMusicVolume from the music slider
// and switch; GlobalBrightness and the gamma ramp from the brightness slider.
void ApplySoundVolume(CZR_GameMainFrame& frame);
void ApplyMusicVolume(CZR_GameMainFrame& frame);
void ApplyBrightness(CZR_GameMainFrame& frame);
