// The per-frame pass: the frame timer calls it once per idle pass of the message loop with
// the frame time (at most 33 ms). The physics world takes two sub-steps per drawn frame,
// one before and one after the drawing; a frame that is not drawn gets only the first.
#include "ZR_FramePass.h"

void CZR_GameMainFrame::FrameMove(bool active, float dt) {
  using namespace FramePass;
  if (!ToggleJoystickPause(*this)) return;
  AdvanceSplashLevels(*this, dt);
  if (!KeepFrameTime(*this, dt)) return;
  StepPhysics(*this, dt);
  if (!ApplyLevelEndRules(*this, dt)) return;
  AdvanceGameClock(dt);
  if (!Rendering(*this, active)) return;
  if (!CheckDevice(*this)) return;
  AdvanceGameClock(dt);
  UpdateSounds(*this);
  if (!NoLevelSwitch()) return;
  UpdateTopForm(*this, dt);
  UpdateTriggers(*this, dt);
  RunKeptLevelSwitch(*this);
  BeginScene(*this);
  AdvanceFastFrameTimer(*this, dt);
  UpdateGame(dt);
  RunKeptLevelSwitch(*this);
  UpdateForms(dt);
  PollInput(*this);
  UpdateCursor(*this, dt);
  EndScene(*this);
  Present(*this);
  TakeThumbnail(*this);
  CompleteDeferredDeactivation(*this);
  StepPhysics(*this, dt);
}

void FrameTimerCallback(void* frame, bool active, float dt) {
  static_cast<CZR_GameMainFrame*>(frame)->FrameMove(active, dt);
}
