// A star of a scrolling star field: each star drawn at random (size, twinkle, speed, spin
// and colour), it slides down by its speed every frame, coming back at the top once below
// the field, twinkles, turns and fades in.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct StarData : AutomatData {
  float scrollSpeed = 0.0f;  // units per frame, whatever its length
  float spin = 0.0f;         // radians per ms
  float clock = 0.0f;        // ms
  float baseScale = 0.0f;
};

class Automat_Stars : public CFiniteAutomat {
 public:
  // Below the bottom the star comes back at the top.
  static constexpr float kBottom = -350.0f;
  static constexpr float kTop = 350.0f;

  explicit Automat_Stars(CZR_GameMainFrame* owner);

  // A random star, clear at first.
  void InitObject(CZR_GameObject* object) override;

  static void OnScroll(CZR_GameObject* object, float ms);
};

inline StarData* StarDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<StarData*>(object->m_pAutomatData) : nullptr;
}
