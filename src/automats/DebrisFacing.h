// Turning the flat debris (flares, dust puffs, bubbles) towards the level's camera.
#pragma once

#include "Kernel/ZR_Matrix4.h"

class CZR_GameMainFrame;

// Rows 0 to 2 of the matrix become u, v and d, where d is the unit vector from the level
// camera's target to its eye and u, v the two unit vectors perpendicular to it; the
// translation is kept and the last row's fourth element is 1. Without a level the camera
// is taken to look along -z.
void FaceCamera(const CZR_GameMainFrame* frame, CMatrix4& matrix);

// The unit vector from the level camera's target to its eye, (0, 0, 1) without a level.
CVector4 ViewAxis(const CZR_GameMainFrame* frame);
