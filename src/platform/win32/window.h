// The game's window and the OpenGL context it carries, on SDL2. The Direct3D layer draws
// into this context; nothing else touches it.
#pragma once

#include <string_view>

#include "platform/win32/types.h"

struct RECT {
  LONG left, top, right, bottom;
};

struct POINT {
  LONG x, y;
};

namespace win32 {
struct Window;
}
using HWND = win32::Window*;

namespace win32 {

// Opens a window with a client area of width x height and an OpenGL 2.1 compatibility
// context; the context current on the calling thread stays current (a device makes its
// window's context current). Null on failure, with the reason on stderr; also when no
// display can be opened and SDL would fall back to a driver that shows nothing (offscreen,
// dummy), unless SDL_VIDEODRIVER names that driver.
HWND CreateGameWindow(std::string_view titleUtf8, int width, int height);
// Lets go of the creator's hold, once: the window gets no more messages and closes with
// its context once no device holds it any more. Null is ignored.
void DestroyGameWindow(HWND window);
// A device drawing into the window holds it from its creation to its release.
void RetainWindow(HWND window);
void ReleaseWindow(HWND window);

// Windowed at the size given at creation, or full screen over the whole desktop.
bool SetWindowFullScreen(HWND window, bool fullScreen);
bool IsWindowFullScreen(HWND window);

// The size in pixels of what the context draws into (the whole screen in full screen).
void GetDrawableSize(HWND window, int* width, int* height);

// Makes the window's context current on the calling thread.
bool MakeContextCurrent(HWND window);
// Shows what was drawn into the context's default framebuffer.
void SwapWindowBuffers(HWND window);
// 1 waits for the display's refresh at each swap, 0 does not; false when refused.
bool SetSwapInterval(HWND window, int interval);

// The name of the video driver SDL runs on ("x11", or "offscreen" when asked for); empty
// before the first window.
const char* VideoDriverName();

// What the X display tells the game while it runs, once a window is open on X11. Until
// set, both go to stderr.
struct DisplayReports {
  // An error the server reports for one request, as a line of text; the game goes on. A
  // window manager that re-frames windows makes these, for frames it has just destroyed.
  void (*error)(const char* text) = nullptr;
  // The connection to the display is gone, with a line of text. Nothing may touch the
  // window, the device or the display any more, and Xlib ends the process with exit(1)
  // as soon as this returns: it ends the process itself.
  void (*lost)(const char* text) = nullptr;
};
void SetDisplayReports(const DisplayReports& reports);

// The desktop's current mode: size, refresh rate (0 when unknown) and bits per pixel.
struct DesktopMode {
  int width, height, refreshRate, bitsPerPixel;
};
bool GetDesktopMode(DesktopMode* mode);

}  // namespace win32
