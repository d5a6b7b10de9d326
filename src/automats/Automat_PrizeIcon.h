// The spinning model of a prize that a timed prize's HUD frame shows. The frame that owns
// the icon places it; the icon only turns and animates.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Matrix4.h"

struct PrizeIconData : AutomatData {
  float frameClock = 0.0f;
  float spinRate = 0.0f;  // radians per ms about y
  float angle = 0.0f;
  CMatrix4 baseOrientation = CMatrix4::Identity();
};

class Automat_PrizeIcon : public CFiniteAutomat {
 public:
  explicit Automat_PrizeIcon(CZR_GameMainFrame* owner);

  // A cleared record turning at 0.001 radians per ms; drawn as a screen icon.
  void InitObject(CZR_GameObject* object) override;

  // Turns about y, tilted towards the viewer, and advances the state's frames.
  static void OnSpin(CZR_GameObject* object, float ms);
};
