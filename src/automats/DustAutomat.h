// Dust puffs of impacts and bullets: a camera-facing cloud that drifts, swells, fades in
// and out again.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

struct DustData : AutomatData {
  float size = 0.1f;
  CVector4 drift;  // unit vector
  bool fadingIn = false;
  CMatrix4 spin = CMatrix4::Identity();
};

class DustAutomat : public CFiniteAutomat {
 public:
  // State 0 is the whole puff.
  explicit DustAutomat(CZR_GameMainFrame* owner);

  // The puff keeps its world matrix itself; in a level it starts clear, with a random drift
  // and roll. Its creator places it by the world matrix's translation; it is never started.
  void InitObject(CZR_GameObject* object) override;

  static void OnPuff(CZR_GameObject* object, float ms);
};

inline DustData* DustDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<DustData*>(object->m_pAutomatData) : nullptr;
}
