// The process-wide state the main frame reads and writes, set back between tests.
#pragma once

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_StartUpState.h"
#include "platform/win32/user.h"

inline void ResetFrameState() {
  GlobalFrame = nullptr;
  GlobalLanguage = 1033;
  GlobalTeardown = 0;
  GlobalWindowHidden = 0;
  GlobalDeactivated = 0;
  GlobalDeferredDeactivation = 0;
  GlobalCursorShownByDeactivation = 0;
  GlobalCursorShownOverFrame = 0;
  GlobalHelpOpen = 0;
  GlobalOptionsOpen = 0;
  GlobalHelpPagesOpen = 0;
  GlobalThumbnailTaken = 0;
  GlobalCrashed = 0;
  GlobalServersCreated = 0;
}

// ShowCursor's counter as it stands.
inline int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}
