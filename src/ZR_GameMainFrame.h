// The program's side of the main frame (the class itself is the kernel's, see
// Kernel/ZR_GameMainFrame.h): its window procedure.
#pragma once

#include "Kernel/ZR_GameMainFrame.h"

// The procedure of the frame's window class. From the start of the teardown every message
// goes to the default procedure; otherwise the Alt key's menu request is swallowed and every
// other message reaches the frame that the window's user data names, then the default
// procedure.
LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
