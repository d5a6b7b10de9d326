// The record of a falling prize, which Prize_Automat keeps and the prize effects and the
// frame pass's friendly-UFO prize read or mark.
#pragma once

#include <cstdint>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

struct PrizeData : AutomatData {
  // animationSpeed and animationTime drive the prize's mesh animation when it is drawn.
  float frameClock = 0.0f;  // sprite-frame animation clock
  float velocity[3] = {};   // per ms
  float gravity = 0.0f;     // per ms squared, taken off the vertical velocity
  CVector4 landingPoint;    // (lane x, 3, 120, 0)
  bool bouncing = false;    // the prize has reached its landing point
  float spinRate = 0.0f;    // radians per ms about y
  CMatrix4 baseOrientation = CMatrix4::Identity();
  bool spins = false;
  bool missed = false;      // shrinking away
  bool sentByGame = false;  // the frame pass's friendly-UFO prize
  bool fromBrick = false;   // counts in LivePrizeCount
  std::uint16_t lane = 0;   // 0 to 7
};

// A falling prize that can no longer be caught (a life was lost); nothing for other objects.
void MarkPrizeMissed(CZR_GameObject* prize);

// The prize record of an object driven by Prize_Automat, else null.
inline PrizeData* PrizeDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<PrizeData*>(object->m_pAutomatData) : nullptr;
}

// The prize's shadow, its first child, lying on the ground under it; null without one.
inline CZR_GameObject* PrizeShadow(CZR_GameObject* prize) {
  return prize->m_children.empty() ? nullptr : prize->m_children.front().child;
}
