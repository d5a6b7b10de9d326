// A prop that follows its path, when it has one, and loops the frames of its state's
// texture.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct SimpleData : AutomatData {
  float frameClock = 0.0f;
};

class Simple_Automat : public CFiniteAutomat {
 public:
  explicit Simple_Automat(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* object) override;

  static void OnFollowPath(CZR_GameObject* object, float ms);
};
