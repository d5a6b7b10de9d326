// The per-frame pass of a game level in play (no pause, no help, no level switch) as its
// steps, in the order CZR_GameMainFrame::FrameMove and UpdateGame run them, with clocks
// between them; and the clocks the level benchmarks read.
#pragma once

#include <chrono>
#include <ctime>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_SceneLayer.h"
#include "ZR_FramePass.h"
#include "platform/d3d8/d3d8.h"

namespace frame_split {

using Clock = std::chrono::steady_clock;

inline double CpuMs(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

inline double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One frame's parts, in ms: update (the frame's own steps and the game update's before the
// layers), physics (both sub-steps), behaviours (the scene layers' update, where every
// automat runs), submission (the layers, the forms, the cursor, EndScene), Present (the
// blit or the ramp's pass and the buffer swap) and the GPU's share left at the frame's end
// (the wait in FinishDrawing); drawCpu is the main thread's CPU from the submission to the
// end of that wait, the second physics sub-step with it.
struct Parts {
  double update = 0, physics = 0, behaviours = 0, submission = 0, present = 0, gpu = 0;
  double drawCpu = 0;
};

inline Parts SplitFrame(CZR_GameMainFrame& f, float dt) {
  using namespace FramePass;
  const Clock::time_point t0 = Clock::now();
  ToggleJoystickPause(f);
  AdvanceSplashLevels(f, dt);
  KeepFrameTime(f, dt);
  const Clock::time_point t1 = Clock::now();
  StepPhysics(f, dt);
  const Clock::time_point t2 = Clock::now();
  ApplyLevelEndRules(f, dt);
  AdvanceGameClock(dt);
  CheckDevice(f);
  AdvanceGameClock(dt);
  UpdateSounds(f);
  UpdateTopForm(f, dt);
  UpdateTriggers(f, dt);
  RunKeptLevelSwitch(f);
  BeginScene(f);
  AdvanceFastFrameTimer(f, dt);
  AdvanceLevelTime(f, dt);
  ShowLevelTime(f);
  NoteTimeLimit(f);
  UpdateCamera(f, dt);
  UpdateLevelMotion(f, dt);
  PlayDelayedSounds(f);
  UpdateHud(f);
  const Clock::time_point t3 = Clock::now();
  for (CZR_SceneLayer* layer : f.m_SceneLayers) layer->Update(dt);
  const Clock::time_point t4 = Clock::now();
  const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  DrawLayers(f);
  RunKeptLevelSwitch(f);
  f.UpdateForms(dt);
  PollInput(f);
  UpdateCursor(f, dt);
  EndScene(f);
  const Clock::time_point t5 = Clock::now();
  Present(f);
  TakeThumbnail(f);
  CompleteDeferredDeactivation(f);
  const Clock::time_point t6 = Clock::now();
  StepPhysics(f, dt);
  const Clock::time_point t7 = Clock::now();
  d3d8::FinishDrawing(f.m_pDevice);
  const Clock::time_point t8 = Clock::now();
  Parts parts;
  parts.drawCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu;
  parts.update = Ms(t0, t1) + Ms(t2, t3);
  parts.physics = Ms(t1, t2) + Ms(t6, t7);
  parts.behaviours = Ms(t3, t4);
  parts.submission = Ms(t4, t5);
  parts.present = Ms(t5, t6);
  parts.gpu = Ms(t7, t8);
  return parts;
}

}  // namespace frame_split
