// A child that bobs up and down about where it was placed while its parent is switched on,
// each at a phase of its own; it keeps still while the parent is off, and without a parent.
#pragma once

#include <cstdint>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct SinData : AutomatData {
  float clock = 0.0f;  // ms of bobbing
  std::uint16_t phase = 0;
  float basePosition[3] = {};
  bool first = true;
};

class Sin_Automat : public CFiniteAutomat {
 public:
  static constexpr float kAmplitude = 0.5f;
  static constexpr float kRate = 0.005f;  // radians per ms

  explicit Sin_Automat(CZR_GameMainFrame* owner);

  // A random phase; the place is taken again in the first frame.
  void InitObject(CZR_GameObject* object) override;
  // The place it was put at is the middle of its bobbing.
  void StartObject(CZR_GameObject* object) override;

  static void OnBob(CZR_GameObject* object, float ms);
};

inline SinData* SinDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<SinData*>(object->m_pAutomatData) : nullptr;
}
