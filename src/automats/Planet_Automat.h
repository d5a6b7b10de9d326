// A planet that turns slowly about its three axes.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Planet_Automat : public CFiniteAutomat {
 public:
  explicit Planet_Automat(CZR_GameMainFrame* owner);

  static void OnSpin(CZR_GameObject* object, float ms);
};
