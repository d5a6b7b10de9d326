// The short bolt of a zap, from the paddle or a friendly UFO to the brick it strikes: a
// strip stretched between the two that faces the camera, follows its source while it lives
// and ends when its texture has played.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Vector4.h"

struct BoltFlareData : AutomatData {
  float frameClock = 0.0f;  // ms times frames per second
  CZR_GameObject* source = nullptr;  // where the bolt starts; not owned
  CVector4 endPoint{0.0f, 0.0f, 0.0f, 0.0f};
};

class Linthing_FlareAutomat : public CFiniteAutomat {
 public:
  // State 0 plays the bolt.
  explicit Linthing_FlareAutomat(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* object) override;
  // The bolt keeps its world matrix itself from now on; it is stretched at once.
  void StartObject(CZR_GameObject* object) override;

  static void OnFlare(CZR_GameObject* object, float ms);
};

inline BoltFlareData* BoltFlareDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BoltFlareData*>(object->m_pAutomatData) : nullptr;
}

// The bolt's source object and end point, set before the bolt is started; nothing for an
// object that is not a bolt.
void AimBoltFlare(CZR_GameObject* bolt, CZR_GameObject* source, const CVector4& endPoint);
