// Splinters that bounce on the ground and fade away.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct BrickSplinterData : AutomatData {
  float velocity[3] = {};  // units per ms
  float spin[3] = {};      // radians per frame
  float fadeRate = 0.0f;   // alpha per ms
};

class SplintBrick_Aut : public CFiniteAutomat {
 public:
  // State 0 falls, bounces and fades; state 1 does nothing.
  explicit SplintBrick_Aut(CZR_GameMainFrame* owner);

  // A random throw, spin and fade; the splinter is never started.
  void InitObject(CZR_GameObject* object) override;

  static void OnFall(CZR_GameObject* object, float ms);
};

inline BrickSplinterData* BrickSplinterDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BrickSplinterData*>(object->m_pAutomatData) : nullptr;
}
