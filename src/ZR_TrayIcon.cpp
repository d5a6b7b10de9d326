/*
 * A hidden window stands behind the tray icon to receive its messages, and the frame's
 * m_TrayIconData links the two. CreateTrayIcon fills that record, and TrayWindowProc later uses
 * it, through GlobalFrame, to remove the icon. Its window handle goes back to null when the icon
 * could not be added or when the main window returns.
 */
#include "ZR_TrayIcon.h"

#include <cstring>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "ZR_Application.h"
#include "ZR_ProgramIcon.h"
#include "platform/win32/win32.h"

namespace {

constexpr UINT kTrayIconId = 1;

void Log(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

// The icon and its window go; the main window shows again.
void RestoreFromTray(CZR_GameMainFrame& frame, HWND trayWindow) {
  DestroyWindow(trayWindow);
  Shell_NotifyIconA(NIM_DELETE, &frame.m_TrayIconData);
  // The handle is cleared only now, since NIM_DELETE finds the icon by its window and id.
  frame.m_TrayIconData.hWnd = nullptr;
  SetFocus(frame.m_hWnd);
  ShowWindow(frame.m_hWnd, SW_SHOW);
  ShowCursor(FALSE);
}

}  // namespace

bool CreateTrayIcon(CZR_GameMainFrame& frame) {
  const std::string name = GlobalExeName + " Tray Icon";
  const WNDCLASSA windowClass = {0, TrayWindowProc, name.c_str()};
  // The result is not tested: if the class is unusable, the window creation below fails and is
  // handled there.
  RegisterClassA(&windowClass);
  HWND trayWindow = CreateWindowA(name.c_str(), name.c_str(), 0, 0, 0, 0, 0);
  if (!trayWindow) {
    Log("CreateTrayIcon: the tray window cannot be created; the window stays\n");
    return false;
  }
  ShowWindow(trayWindow, SW_HIDE);
  NOTIFYICONDATAA& data = frame.m_TrayIconData;
  data = {};
  data.hWnd = trayWindow;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = LoadProgramIcon(kProgramIconId);
  // The record was zeroed above and the copy stops one short, so a long name is cut but still ends
  // in a zero.
  std::strncpy(data.szTip, GlobalExeName.c_str(), sizeof data.szTip - 1);
  if (!Shell_NotifyIconA(NIM_ADD, &data)) {
    // The error is read before DestroyWindow, which could replace it.
    Log(GetLastError() == ERROR_NO_SYSTEM_TRAY
            ? "CreateTrayIcon: the desktop has no system tray; the window stays\n"
            : "CreateTrayIcon: the system tray takes no icon here; the window stays\n");
    DestroyWindow(trayWindow);
    data.hWnd = nullptr;
    return false;
  }
  ShowWindow(frame.m_hWnd, SW_HIDE);
  return true;
}

LRESULT TrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!GlobalFrame) return DefWindowProcA(window, message, wParam, lParam);
  CZR_GameMainFrame& frame = *GlobalFrame;
  // A callback carries the mouse message in lParam, a command its id in the low word of wParam.
  const bool command = message == WM_COMMAND;
  const bool callback = message == kTrayCallbackMessage;
  if ((callback && lParam == WM_LBUTTONDOWN) || (command && LOWORD(wParam) == kTrayCommandRestore)) {
    // The window is gone: nothing may be passed on for it.
    RestoreFromTray(frame, window);
    return 0;
  }
  if (callback && lParam == WM_RBUTTONDOWN) {
    ShowCursor(TRUE);
    PostMessageA(window, kTrayMenuClosed, 0, 0);
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (command && LOWORD(wParam) == kTrayCommandQuit) {
    Shell_NotifyIconA(NIM_DELETE, &frame.m_TrayIconData);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
