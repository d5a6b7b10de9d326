// A wheel of a machine: it turns with its parent's path speed, forwards while the parent
// moves along its own x axis and backwards otherwise, and stands while the parent is off or
// while it has no parent.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct WheelData : AutomatData {
  float lastParentPosition[3] = {};
};

class Wheel_Automat : public CFiniteAutomat {
 public:
  // Radians per ms per unit of the parent's path speed.
  static constexpr float kTurnRate = 0.5f;

  explicit Wheel_Automat(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* object) override;

  static void OnRoll(CZR_GameObject* object, float ms);
};

inline WheelData* WheelDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<WheelData*>(object->m_pAutomatData) : nullptr;
}
