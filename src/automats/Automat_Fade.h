// The full-screen fade: at a level's start it goes from its template's opacity to clear,
// saving the game once on the way and offering the level's help once clear; at the end of a
// level or of the game its creator puts it in state 1, where it darkens until the frame
// pass brings the result form. Its opacity is the diffuse alpha of its own material, never
// clamped.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

struct FadeData : AutomatData {
  static constexpr float kDefaultRate = 0.001f;
  // Opacity per ms of the darkening (state 1).
  float rate = kDefaultRate;
  // The game is still to be saved by the clearing (state 0).
  bool saveOnce = true;
};

class Automat_Fade : public CFiniteAutomat {
 public:
  // Opacity per ms of the clearing, whatever the rate.
  static constexpr float kClearingRate = 0.01f;

  explicit Automat_Fade(CZR_GameMainFrame* owner);

  // A fresh record, state 0 (clearing).
  void InitObject(CZR_GameObject* object) override;

  // State 0: the save in the first frame that has a player, then clearer by 0.01 per ms;
  // once below 0, the level's help when it is due, and the fade retires.
  static void OnFadeOut(CZR_GameObject* object, float ms);
  // State 1: darker by the rate per ms, without end.
  static void OnFadeIn(CZR_GameObject* object, float ms);
};

inline FadeData* FadeDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<FadeData*>(object->m_pAutomatData) : nullptr;
}
