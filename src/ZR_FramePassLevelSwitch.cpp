// The frame pass's triggers and the level switches they and the objects ask for.
#include "Kernel/ZR_LevelSwitchDeferral.h"
#include "Kernel/ZR_Trigger.h"
#include "Kernel/ZR_TriggerServer.h"
#include "ZR_FramePass.h"

namespace FramePass {

void UpdateTriggers(CZR_GameMainFrame& frame, float dt) {
  CZR_TriggerServer* triggers = frame.m_pTriggerServer;
  if (!triggers || frame.m_bPaused) return;
  const LevelLoopScope walking;
  for (std::uint32_t slot = 0; slot < triggers->TriggerCount(); ++slot) {
    if (CZR_Trigger* trigger = triggers->Trigger(slot)) trigger->Update(dt);
  }
}

void RunKeptLevelSwitch(CZR_GameMainFrame& frame) {
  if (const std::optional<ResourceID> level = TakeKeptLevelSwitch()) frame.SwitchLevel(*level);
}

}  // namespace FramePass
