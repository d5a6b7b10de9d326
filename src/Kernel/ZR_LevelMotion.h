// One step of a level's motion group: its angle turns on without end, swings between its
// limits or follows a sine, its matrix becomes the rotation by that angle, and a group
// with a path moves along it.
#pragma once

#include <cstdint>

class CZR_MotionGroup;

// The limits and the sine's amplitude are stored in units this factor turns into radians.
inline constexpr float kMotionLimitScale = 0.008722222f;

// Advances the group by dt milliseconds. Kinds 1, 2 and 4 turn about x, y and z, kind 5
// about the group's axis (keeping its angle in the y angle); other kinds turn nothing.
void UpdateLevelMotion(CZR_MotionGroup& group, float dt);

// The two coordinates of a point that lie in the plane of a path kind (x-y, x-z or y-z);
// x and y for any other kind.
void PointInPathPlane(std::uint32_t plane, const float* point, float* out);
