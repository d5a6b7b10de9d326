// One big lightning bolt of a series: hidden while it waits for its delay, then it strikes
// the highest zap target and everything around it, and ends when its texture has played.
// Every bolt counts among the frame's helpers from its initialisation to its end.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

inline constexpr std::int32_t kLightningStriking = 0;
inline constexpr std::int32_t kLightningWaiting = 8;

struct BigLightningData : AutomatData {
  float waitClock = 0.0f;   // ms
  float delay = 0.0f;       // ms until the strike, set by the creator
  float frameClock = 0.0f;  // ms times frames per second
  // Set by a creator: the bolt keeps waiting while the paddle is out of normal play.
  bool persistent = false;
};

class Automat_LightingBig : public CFiniteAutomat {
 public:
  explicit Automat_LightingBig(CZR_GameMainFrame* owner);

  // The bolt waits, drawn stretched as lightning; the helpers count grows by one.
  void InitObject(CZR_GameObject* object) override;
  // Upright and turned to the camera at its block position, hidden.
  void StartObject(CZR_GameObject* object) override;

  static void OnWait(CZR_GameObject* object, float ms);
  static void OnStrike(CZR_GameObject* object, float ms);
};

inline BigLightningData* BigLightningDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BigLightningData*>(object->m_pAutomatData) : nullptr;
}
