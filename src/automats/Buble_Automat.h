// Water bubbles of destroyed water bricks: camera-facing, rising and fading.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct BubbleData : AutomatData {
  float riseSpeed = 0.0f;  // units per ms
  float size = 0.0f;
};

class Buble_Automat : public CFiniteAutomat {
 public:
  // State 0 rises.
  explicit Buble_Automat(CZR_GameMainFrame* owner);

  // The bubble keeps its world matrix itself, with a random speed and size; its creator
  // places it by the world matrix's translation; it is never started.
  void InitObject(CZR_GameObject* object) override;

  static void OnRise(CZR_GameObject* object, float ms);
};

inline BubbleData* BubbleDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BubbleData*>(object->m_pAutomatData) : nullptr;
}
