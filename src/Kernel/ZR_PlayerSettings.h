// A player's settings in the frame: taken from the profile into the frame's option bytes and
// sliders, and applied from there to the sounds and the screen. The start-up and the
// profiles screen do it alike.
#pragma once

class CZR_GameMainFrame;
struct PlayerProfile;

// The profile's seven option bytes, sound and music volumes and brightness into the frame.
void TakePlayerSettings(CZR_GameMainFrame& frame, const PlayerProfile& profile);
// The frame's defaults: every option on but the camera and the expected time, silent-free
// volumes of 0, the neutral brightness.
void ResetPlayerSettings(CZR_GameMainFrame& frame);
// GlobalSoundVolume and GlobalMusicVolume from the frame's sliders and switches (the playing
// sounds and the music take the new volumes), and the gamma ramp of its brightness.
void ApplyFrameSettings(CZR_GameMainFrame& frame);
