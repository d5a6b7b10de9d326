// The plane the bricks' shadows fall on: a 100 x 100 quad over the play field, drawn by
// the kernel's shadow pass with a 128 x 128 render target into which the pass draws a blob
// under every brick and creature.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Automat_Shadow : public CFiniteAutomat {
 public:
  // State 0 is OnIdle.
  explicit Automat_Shadow(CZR_GameMainFrame* owner);

  // Turns the object into the plane: its render target in the frame's dynamic textures, a
  // spare shadow object, its place over the field, the shadow pass as its drawing and its
  // own quad.
  void InitObject(CZR_GameObject* object) override;

  static void OnIdle(CZR_GameObject* object, float ms);
};
