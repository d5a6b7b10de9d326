// What the allies (friendly UFOs, the big lightning) find among the zap targets, and how
// they strike them.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

class CZR_GameMainFrame;
class CZR_GameObject;

// The zap target nearest to a point within a distance, and how many zap targets there are
// at any distance. Ties keep the body found first; no owner when none lies within reach.
struct NearestZap {
  CZR_GameObject* owner = nullptr;
  CVector4 position{0.0f, 0.0f, 0.0f, 0.0f};
  int targets = 0;
};
NearestZap NearestZapTarget(const CZR_GameMainFrame& frame, const CVector4& from, float within);

// The brick's or the creature's hits to take, set to the value.
void SetPendingHits(CZR_GameObject* target, std::uint16_t hits);
// Every zap target whose footprint on x and z reaches into the square of that half side
// around the point takes the hits.
void StrikeZapTargetsAround(const CZR_GameMainFrame& frame, float x, float z, float halfSide, std::uint16_t hits);

// The paddle is in normal play: it exists and its state is 0.
bool PaddleInNormalPlay();
