// Opens the game window through the layer on the X display of its environment, then asks
// for the coordinates of a window that has gone away, as SDL does for a frame that a window
// manager has just destroyed. Prints what the layer reported ("reported: ...") and "went on"
// once the failed request has returned. Exit status 0 then; 2 when no window opens.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/win32/window.h"
#include "platform/win32/window_object.h"

namespace {

void Print(const char* text) {
  std::printf("reported: %s", text);
  std::fflush(stdout);
}

}  // namespace

int main() {
  win32::SetDisplayReports({Print, Print});
  HWND window = win32::CreateGameWindow("x error probe", 64, 64);
  if (!window) return 2;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return 2;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  const ::Window gone = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
  XDestroyWindow(display, gone);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, gone, root, 0, 0, &x, &y, &child);
  XSync(display, False);
  std::printf("went on\n");
  win32::DestroyGameWindow(window);
  return 0;
}
