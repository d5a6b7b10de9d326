// The explosion's flare: a sprite turned towards the camera at a random roll, growing while
// its texture plays, gone at frame 15.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Matrix4.h"

struct FlareData : AutomatData {
  float spriteClock = 0.0f;  // ms times frames per second
  float scale = 1.0f;
  CMatrix4 baseMatrix = CMatrix4::Identity();
};

class Exploshion_FlareAutomat : public CFiniteAutomat {
 public:
  // State 0 plays the flare.
  explicit Exploshion_FlareAutomat(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* object) override;
  // Faces the camera at the parameter-block position, raised to y 12 when lower; the flare
  // keeps its world matrix itself from now on.
  void StartObject(CZR_GameObject* object) override;

  static void OnFlare(CZR_GameObject* object, float ms);
};

inline FlareData* FlareDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<FlareData*>(object->m_pAutomatData) : nullptr;
}
