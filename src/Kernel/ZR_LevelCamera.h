// The level's starting camera. A game level with the intro flag starts from one fixed view
// above the field, whatever its header says, and the intro then moves the camera in from
// 100 units further out; every other level uses the header's camera, orthographic.
#pragma once

#include "Kernel/ZR_LevelFile.h"

class CZR_GameMainFrame;

// Where the intro starts: the elevation of the eye over the target, the distances.
struct IntroCameraState {
  float distance = 0;         // |eye - target|
  float phase = 0;
  float elevation = 0;        // acos(dz / |d|), radians
  float currentDistance = 0;  // distance + 100
  float finalDistance = 0;    // distance
};

inline constexpr float kIntroFov = 51.0f;

// Whether the level starts with the intro camera: the flag set and not a menu level.
bool HasIntroCamera(const LevelHeader& header);
// Writes the intro's eye (80, 170, 350), target (80, 26, 80), up (0, 1, 0) and field of
// view 51.0 into the header and returns the intro's starting state.
IntroCameraState ForceIntroCamera(LevelHeader& header);
// Sets the frame's camera from the header (after ForceIntroCamera for an intro level):
// perspective with the intro's field of view, else orthographic with the view width.
void SetLevelCamera(CZR_GameMainFrame& frame, const LevelHeader& header);
// The default view of play, as the options bring it back: the intro's view forced into the
// current level's header and set in perspective, and the frame's camera on it and at rest
// (yaw 0, the elevation of the eye, the distance and its minimum |eye - target|). Nothing
// without a level.
void ResetPlayCamera(CZR_GameMainFrame& frame);
// The level's first step: the intro's view forced on an intro level, the camera set, and
// the frame's camera state (m_Camera: the view, and on an intro level the orbit it flies in
// on) and the points particles face (m_CameraEye, m_CameraTarget) taken from the header.
void StartLevelCamera(CZR_GameMainFrame& frame, LevelHeader& header);
