// A spinning container: it turns about its z axis at 0.0003 radians per ms.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Container_Automat : public CFiniteAutomat {
 public:
  explicit Container_Automat(CZR_GameMainFrame* owner);

  static void OnSpin(CZR_GameObject* object, float ms);
};
