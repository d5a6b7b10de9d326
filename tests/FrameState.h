// The process-wide state the main frame reads and writes, set back between tests.
#pragma once

#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SoundManager.h"
#include "platform/win32/user.h"

inline void ResetFrameState() {
  GlobalFrame = nullptr;
  GlobalLanguage = 1033;
  GlobalTeardown = 0;
  GlobalWindowHidden = 0;
  GlobalDeactivated = 0;
  GlobalDeferredDeactivation = 0;
  GlobalCursorShownByDeactivation = 0;
  GlobalSoundsPausedByDeactivation = 0;
  GlobalCursorShownOverFrame = 0;
  GlobalHelpOpen = 0;
  GlobalOptionsOpen = 0;
  GlobalHelpPagesOpen = 0;
  GlobalThumbnailTaken = 0;
  GlobalCrashed = 0;
  GlobalServersCreated = 0;
  GlobalLevelSwitching = 0;
  GlobalCurrentLevelId = -1;
  GlobalLevelIndex = 0;
  GlobalThumbnailWanted = 0;
  GlobalResetNeeded = 0;
  GlobalGameClock = 0.0f;
  GlobalGameScore = 0;
  LivesLeft = 0;
  GlobalDelayedSound1 = -1;
  GlobalDelayedSound2 = -1;
  GlobalUfoTimer = kUfoIntervalMs;
  for (float& shown : GlobalSplashTimers) shown = 0.0f;
  GlobalFastFrameTimer = 0.0f;
  GlobalDataLevelPath.clear();
}

// Dispatches every waiting message; false when the quit message came, which is then taken.
// A test that destroys a frame's window takes the quit it posts, or the next test's first
// message loop would end at once.
inline bool DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!GetMessageA(&message, nullptr, 0, 0)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

// ShowCursor's counter as it stands.
inline int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}
