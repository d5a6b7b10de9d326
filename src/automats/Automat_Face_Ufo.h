// A sprite drawn over the screen that pulses and sways at its block position.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct UfoFaceData : AutomatData {
  float phase = 0.0f;
  float phaseRate = 0.0f;  // per ms
  float frequency = 0.0f;
  float pulseAmplitude = 0.0f;
  float bobFactor = 0.0f;
};

class Automat_Face_Ufo : public CFiniteAutomat {
 public:
  // State 0 pulses.
  explicit Automat_Face_Ufo(CZR_GameMainFrame* owner);

  // A random phase and rates; drawn as a screen overlay.
  void InitObject(CZR_GameObject* object) override;

  static void OnPulse(CZR_GameObject* object, float ms);
};

inline UfoFaceData* UfoFaceDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<UfoFaceData*>(object->m_pAutomatData) : nullptr;
}
