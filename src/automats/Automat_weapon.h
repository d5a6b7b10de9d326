// A gun or cannon model mounted on the paddle: it fades in, turns its barrel after each shot
// until the spin runs down, and fades out when the weapon ends.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct WeaponModelData : AutomatData {
  float spinAngle = 0.0f;  // radians
  float spinSpeed = 0.0f;  // radians per ms; a shot sets it
};

inline WeaponModelData* WeaponModelDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<WeaponModelData*>(object->m_pAutomatData) : nullptr;
}

// The model's states.
inline constexpr std::int32_t kWeaponModelSpinning = 0;
inline constexpr std::int32_t kWeaponModelFadingIn = 1;
inline constexpr std::int32_t kWeaponModelFadingOut = 5;

class Automat_weapon : public CFiniteAutomat {
 public:
  explicit Automat_weapon(CZR_GameMainFrame* owner);

  // A cleared record; the model invisible and fading in.
  void InitObject(CZR_GameObject* object) override;
  // The attached parts invisible too.
  void StartObject(CZR_GameObject* object) override;

  static void OnSpin(CZR_GameObject* object, float ms);
  static void OnFadeIn(CZR_GameObject* object, float ms);
  static void OnFadeOut(CZR_GameObject* object, float ms);
};
