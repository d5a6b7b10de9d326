// The camera shake that explosions, bombs and hard hits start: for a while, in three
// frames of four, the camera's eye and target move together by an offset across the view
// whose length is the amplitude, and the amplitude falls by a tenth each time.
#pragma once

#include "Kernel/ZR_Vector4.h"

class CZR_GameMainFrame;

// Starts a shake of durationMs milliseconds with the amplitude (game units), replacing any
// shake that runs.
void ShakeCamera(CZR_GameMainFrame* frame, float durationMs, float amplitude);

// One frame of the running shake, for the camera from eye to target: the elapsed time
// grows by dt and the shake ends once it reaches the duration (this frame still shakes).
// When rand() % 20 < 15, the sum of the two unit vectors across the view scaled by
// rand() % 10 - 5 each, normalised and scaled by the amplitude, becomes the offset, and the
// amplitude is multiplied by 0.9. True when the offset was replaced; the last offset
// stays after the shake ends. Nothing while no shake runs.
bool AdvanceCameraShake(CZR_GameMainFrame& frame, float dt, const CVector4& eye, const CVector4& target);
