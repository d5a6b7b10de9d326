// Every projectile: the paddle's pellets, gun bullets, cannon shells and rockets (the
// mounted rockets included, which ride on the paddle until fired), and the plasma guns'
// shots. Each flies by its kind's rule and ends by its hit, by leaving the box or, for the
// rockets and shells, by exploding.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Bulet_Automat : public CFiniteAutomat {
 public:
  explicit Bulet_Automat(CZR_GameMainFrame* owner);

  // A cleared record with its trail; the rocket models start invisible and fading in.
  void InitObject(CZR_GameObject* object) override;
  // The sphere body, moved by the automat alone.
  void StartObject(CZR_GameObject* object) override;

  static void OnFlight(CZR_GameObject* object, float ms);
  static void OnFadeIn(CZR_GameObject* object, float ms);
  static void OnFadeOut(CZR_GameObject* object, float ms);
};
