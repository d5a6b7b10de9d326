// A sprite that faces the level's camera at a twentieth of its size: it writes its world
// matrix, which is drawn as written when its flags keep the matrix.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Automat_Billboard : public CFiniteAutomat {
 public:
  explicit Automat_Billboard(CZR_GameMainFrame* owner);

  static void OnFaceCamera(CZR_GameObject* object, float ms);
};
