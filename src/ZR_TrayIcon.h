// The tray-icon mode of the main window: the game hides its window behind an icon in the
// desktop's system tray, a click on the icon brings it back and its menu ends the game.
// Where no tray icon can be added the window stays as it is.
#pragma once

#include "platform/win32/user.h"

class CZR_GameMainFrame;

// The icon's callback message, and the commands of its menu.
inline constexpr UINT kTrayCallbackMessage = 0x401;
inline constexpr UINT kTrayMenuClosed = 0x400;
inline constexpr WORD kTrayCommandRestore = 101;
inline constexpr WORD kTrayCommandQuit = 102;

// Creates the tray window "<program> Tray Icon" and adds the icon; only once the icon stands
// is the main window hidden. Without one, the run log says why and the tray window goes.
// True when the icon stands.
bool CreateTrayIcon(CZR_GameMainFrame& frame);

// The tray window's procedure, for GlobalFrame's icon. The callback message with a left
// click, or command 101, removes the icon and the tray window and shows the main window;
// the callback message with a right click shows the cursor for the menu and posts 0x400 to
// the tray window; command 102 removes the icon and posts the quit message.
LRESULT TrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
