// The steps of the per-frame pass but the level-end rules.
#include <iterator>
#include <string>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_Screenshot.h"
#include "Kernel/ZR_SoundManager.h"
#include "ZR_Application.h"
#include "ZR_FramePass.h"
#include "physics/PhysWorld.h"

namespace FramePass {
namespace {

constexpr int kPauseButton = 9;
constexpr float kSplashMs = 4000.0f;
// The pass steps the physics twice, so each step takes half the frame: for 16 ms, 16 x 0.0005 =
// 0.008, and the two together make 0.016 seconds.
constexpr float kPhysicsStepPerMs = 0.0005f;
constexpr float kFastFramePeriodMs = 8000.0f;
constexpr std::uint32_t kFastFrameThreshold = 100000;
constexpr UINT kThumbnailWidth = 250;
constexpr UINT kThumbnailHeight = 200;

// Each splash level and the level after it; the timers follow the order of
// GlobalSplashTimers, the checks run in this order.
struct Splash {
  const char* level;
  const char* next;
  int timer;
};
// Lvl_Logo.lvl stands after Lvl_Screen.lvl, so a switch from the logo to the screen is not
// followed by a check of the screen's timer in the same pass.
constexpr Splash kSplashes[] = {
    {"FirstScreen.lvl", "Lvl_Logo.lvl", 0},
    {"Lvl_Screen.lvl", "Lvl_MainInterface.lvl", 2},
    {"Lvl_Logo.lvl", "Lvl_Screen.lvl", 1},
};

}  // namespace

bool ToggleJoystickPause(CZR_GameMainFrame& frame) {
  CZR_DirectInput* input = frame.m_pDInput;
  if (!input || !input->m_JoystickReleased[kPauseButton] || !frame.PauseToggleAllowed()) return true;
  // Cleared before the menu call; left set, it would toggle the menu again in the next frame.
  input->m_JoystickReleased[kPauseButton] = 0;
  if (frame.m_bPaused) {
    frame.CloseGameMenu(false);
  } else {
    frame.OpenGameMenu(false);
  }
  return false;
}

void AdvanceSplashLevels(CZR_GameMainFrame& frame, float dt) {
  if (!frame.m_pNameServer) return;
  for (const Splash& splash : kSplashes) {
    const ResourceID level = frame.m_pNameServer->IdByName(splash.level);
    // The unknown name is ruled out first, so that it cannot match a current level id that is
    // itself kNoResource.
    if (level == kNoResource || GlobalCurrentLevelId != level) continue;
    float& shown = GlobalSplashTimers[splash.timer];
    shown += dt;
    // The limit must be passed, not just reached: at 16 ms a frame, 250 frames make exactly 4000
    // and the 251st switches. The reset lets a later visit to the same splash run its full time.
    if (shown <= kSplashMs) continue;
    shown = 0.0f;
    frame.SwitchLevel(frame.m_pNameServer->IdByName(splash.next));
  }
}

bool KeepFrameTime(CZR_GameMainFrame& frame, float dt) {
  // Stored before the test, so the value is current even when the frame ends here.
  frame.m_fFrameTime = dt;
  return !GlobalLevelSwitching;
}

void StepPhysics(CZR_GameMainFrame& frame, float dt) {
  if (!frame.m_pWorld || frame.m_bPaused || GlobalHelpOpen) return;
  frame.m_pWorld->Step(dt * kPhysicsStepPerMs);
}

void AdvanceGameClock(float dt) { GlobalGameClock += dt; }

bool Rendering(const CZR_GameMainFrame& frame, bool active) {
  // A frame without an application counts as not quitting.
  const bool quitting = frame.m_pApplication && frame.m_pApplication->m_bQuit;
  return active && !quitting;
}

bool CheckDevice(CZR_GameMainFrame& frame) { return RecoverDevice(&frame); }

void UpdateSounds(CZR_GameMainFrame& frame) {
  if (frame.m_pSoundManager) frame.m_pSoundManager->Update();
}

bool NoLevelSwitch() { return !GlobalLevelSwitching; }

void BeginScene(CZR_GameMainFrame& frame) {
  if (!frame.m_pDevice) return;
  frame.m_pDevice->BeginScene();
  // A count of 0 with no rectangles clears the whole viewport. Only the depth flag is given, so
  // the colour and stencil arguments have no effect.
  frame.m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void AdvanceFastFrameTimer(CZR_GameMainFrame& frame, float dt) {
  GlobalFastFrameTimer += dt;
  if (GlobalFastFrameTimer <= kFastFramePeriodMs) return;
  // The overshoot is dropped rather than carried over: at 16 ms a frame the period ends at 8016
  // and the next one starts from 0. This happens with or without a physics world.
  GlobalFastFrameTimer = 0.0f;
  if (frame.m_pWorld) frame.m_pWorld->m_fastThreshold = kFastFrameThreshold;
}

void PollInput(CZR_GameMainFrame& frame) {
  if (frame.m_pDInput) frame.m_pDInput->Poll();
}

void UpdateCursor(CZR_GameMainFrame& frame, float dt) {
  if (!frame.m_pCursor) return;
  // Updated even while the system cursor shows, so the object does not fall behind when it is
  // drawn again.
  frame.m_pCursor->CallUpdate(dt);
  if (!GlobalCursorShownOverFrame) frame.m_pCursor->CallRender();
}

void EndScene(CZR_GameMainFrame& frame) {
  if (frame.m_pDevice) frame.m_pDevice->EndScene();
}

// Present and TakeThumbnail both rely on this within one frame. Present has to come first, because
// TakeThumbnail sets the taken flag and turns the answer to false.
bool ThumbnailFrame() { return GlobalThumbnailWanted && !GlobalThumbnailTaken; }

void Present(CZR_GameMainFrame& frame) {
  // Presenting can leave the back buffer's contents undefined, and the thumbnail is read from it
  // afterwards.
  if (!frame.m_pDevice || ThumbnailFrame()) return;
  if (FAILED(frame.m_pDevice->Present(nullptr, nullptr, nullptr, nullptr))) GlobalResetNeeded = 1;
}

void TakeThumbnail(CZR_GameMainFrame&) {
  if (!ThumbnailFrame()) return;
  // Set before the folder check. Otherwise a missing folder would keep ThumbnailFrame true, and
  // Present would skip every later frame.
  GlobalThumbnailTaken = 1;
  // Without the folder there is nowhere to put it.
  if (GlobalDataLevelPath.empty()) return;
  // For a GlobalLevelIndex of 12 the name is "ScrLevel_12.bmp".
  const std::string path = GlobalDataLevelPath + "\\" + FormatString("ScrLevel_%d.bmp", GlobalLevelIndex);
  SaveScreenshotBmp(kThumbnailWidth, kThumbnailHeight, path.c_str());
}

void StopMusic(CZR_GameMainFrame& frame) {
  if (frame.m_pMusicManager) frame.m_pMusicManager->Stop();
}

void CompleteDeferredDeactivation(CZR_GameMainFrame& frame) {
  if (!GlobalDeferredDeactivation) return;
  GlobalDeactivated = 1;
  ShowCursor(TRUE);
  // From here Run's loop waits for a message after each idle pass that finds the queue empty.
  if (frame.m_pApplication) frame.m_pApplication->m_bActive = 0;
  StopMusic(frame);
  GlobalCursorShownByDeactivation = 1;
  // Makes this a one-time step: later frames return at the first test until a new deactivation is
  // deferred.
  GlobalDeferredDeactivation = 0;
  if (frame.m_pFrameTimer) frame.m_pFrameTimer->Pause();
}

}  // namespace FramePass
