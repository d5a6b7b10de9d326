// Splinters that fly up, fall for a second and then either vanish (below y 10) or fly home
// to the paddle. While the game is over they keep falling.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Vector4.h"

struct SplinterData : AutomatData {
  float spriteClock = 0.0f;
  float velocity[3] = {};  // units per ms
  float spin[3] = {};      // radians per frame
  float start[3] = {};
  bool firstFrame = true;
  float age = 0.0f;  // ms
  CVector4 homeDirection;
};

class Splint_Automat : public CFiniteAutomat {
 public:
  // State 0 falls, state 1 flies home.
  explicit Splint_Automat(CZR_GameMainFrame* owner);

  // A random throw and spin; the splinter is never started.
  void InitObject(CZR_GameObject* object) override;

  static void OnFall(CZR_GameObject* object, float ms);
  static void OnHome(CZR_GameObject* object, float ms);
};

inline SplinterData* SplinterDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<SplinterData*>(object->m_pAutomatData) : nullptr;
}

// A splinter that is done: it leaves play and gives its place in the level's splinter count
// back (never below 0).
void RetireSplinter(CZR_GameObject* splinter);

// One frame of a splinter's flight: the position moves by the velocity over the time, the
// vertical velocity falls by 0.001 and the angles turn by the spin once per frame.
void MoveSplinter(CZR_GameObject* splinter, float velocity[3], const float spin[3], float ms);
