#include <X11/Xlib.h>

#include <cstring>
#include <string>

#include "platform/win32/win32.h"

namespace {

// Whether a system tray holds the X11 tray selection of the display's default screen. A
// connection of its own, so that the game's display and its error handlers are untouched.
bool SystemTrayPresent() {
  if (std::strcmp(win32::VideoDriverName(), "x11") != 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  const Atom atom = XInternAtom(display, selection.c_str(), True);
  const bool present = atom != None && XGetSelectionOwner(display, atom) != None;
  XCloseDisplay(display);
  return present;
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (message == NIM_DELETE) return TRUE;
  SetLastError(SystemTrayPresent() ? ERROR_NOT_SUPPORTED : ERROR_NO_SYSTEM_TRAY);
  return FALSE;
}
