// The explosion: a sphere body of material "Explosion" that grows to twice its radius while
// its material fades, striking what it touches (OnExplosionContact), and is gone with its
// alpha.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

// body (BodyAutomatData) is the explosion's sphere while it lives.
struct ExplosionData : BodyAutomatData {
  bool waterOnly = false;  // strikes only water bricks
  float radius = 6.0f;     // the scale grows up to twice this
  float growth = 0.03f;    // scale per ms
  float fadeFactor = 1.0f;
};

class Exploshion_Automat : public CFiniteAutomat {
 public:
  // State 0 grows and fades.
  explicit Exploshion_Automat(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* object) override;
  // Unturned, with its sphere (radius twice the x scale) at the parameter-block position.
  void StartObject(CZR_GameObject* object) override;

  static void OnGrow(CZR_GameObject* object, float ms);
};

// The explosion record of an object driven by Exploshion_Automat, else null.
inline ExplosionData* ExplosionDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<ExplosionData*>(object->m_pAutomatData) : nullptr;
}

// An explosion just started: its radius set, its growth rate doubled; nothing for another
// object.
void EnlargeExplosion(CZR_GameObject* explosion, float radius);
// A big rocket's explosion, started already: its radius set, its fading halved; nothing for
// another object.
void EnlargeSlowFadingExplosion(CZR_GameObject* explosion, float radius);
// A water brick's explosion, started already: it strikes only water bricks.
void MakeExplosionWaterOnly(CZR_GameObject* explosion);
