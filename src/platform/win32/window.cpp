#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win32/window_object.h"
#include "platform/win32/x_errors.h"

namespace win32 {

namespace {

std::vector<Window*>& Registry() {
  static std::vector<Window*> windows;
  return windows;
}

void ReportSdlFailure(const char* what) {
  std::fprintf(stderr, "WINDOW: %s failed: %s\n", what, SDL_GetError());
}

// OpenGL 2.1 with the fixed-function pipeline; depth and stencil live in the Direct3D
// layer's own framebuffers, so the window needs colour only.
void RequestCompatibilityContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Without a window manager nobody honours the full-screen request, so the window is
// first made to cover its display itself.
void CoverDisplay(SDL_Window* sdl) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &bounds) != 0) return;
  SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
  SDL_SetWindowSize(sdl, bounds.w, bounds.h);
}

void RestoreWindowedGeometry(const Window& window) {
  SDL_SetWindowSize(window.sdl, window.windowedWidth, window.windowedHeight);
  SDL_SetWindowPosition(window.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Drivers that draw where nobody sees it: a game on one would play unseen, so they are
// taken only when SDL_VIDEODRIVER names them (as the tests do).
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool AskedForByName(std::string_view driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string_view names = hint ? hint : "";
  while (!names.empty()) {
    const size_t comma = std::min(names.find(','), names.size());
    const std::string name(names.substr(0, comma));
    if (SDL_strcasecmp(name.c_str(), std::string(driver).c_str()) == 0) return true;
    names.remove_prefix(std::min(comma + 1, names.size()));
  }
  return false;
}

void ReportNoDisplay(const std::string& reason) {
  const char* display = std::getenv("DISPLAY");
  const std::string where =
      display && *display ? std::string("DISPLAY=") + display : "DISPLAY is not set";
  std::fprintf(stderr, "WINDOW: no display can be opened (%s): %s\n", where.c_str(),
               reason.c_str());
}

// Starts the video subsystem on a driver that shows a window. On X11 the layer's own error
// handlers replace Xlib's, which end the process.
bool StartVisibleVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ReportNoDisplay(SDL_GetError());
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver) && !AskedForByName(driver)) {
    ReportNoDisplay("only the " + std::string(driver) +
                    " video driver started, which shows nothing");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (driver == "x11") InstallXErrorHandlers();
  return true;
}

// Once a window has opened, the video subsystem and the GL library stay loaded until the
// process ends. Mesa leaves allocations behind that only its own modules point to; unloading
// it with the last window would free nothing of ours and show those as leaks.
bool KeepVideoStarted() {
  static bool started = false;
  if (started) return true;
  if (!StartVisibleVideo()) return false;
  if (SDL_GL_LoadLibrary(nullptr) != 0) ReportSdlFailure("GL library load");
  started = true;
  return true;
}

// SDL makes a new context current, but a device goes on drawing through the context that
// was current when it was created: opening another window must not take that from it.
SDL_GLContext CreateContextKeepingTheCurrent(SDL_Window* sdl) {
  SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  SDL_GLContext created = SDL_GL_CreateContext(sdl);
  if (created) SDL_GL_MakeCurrent(currentWindow, current);
  return created;
}

}  // namespace

Window* OpenWindow(const char* titleUtf8, int x, int y, int width, int height, bool shown) {
  if (width <= 0 || height <= 0 || !KeepVideoStarted()) return nullptr;
  RequestCompatibilityContext();
  auto* window = new Window;
  window->windowedWidth = width;
  window->windowedHeight = height;
  const Uint32 flags = SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window->sdl = SDL_CreateWindow(titleUtf8, x, y, width, height, flags);
  if (window->sdl) window->context = CreateContextKeepingTheCurrent(window->sdl);
  if (!window->context) {
    ReportSdlFailure(window->sdl ? "GL context creation" : "window creation");
    window->live = false;
    ReleaseWindow(window);
    return nullptr;
  }
  Registry().push_back(window);
  ApplyCursorCount();
  return window;
}

Window* LiveWindowOfSdlId(Uint32 id) {
  for (Window* window : Registry()) {
    if (SDL_GetWindowID(window->sdl) == id) return window;
  }
  return nullptr;
}

const std::vector<Window*>& LiveWindows() { return Registry(); }

HWND CreateGameWindow(std::string_view titleUtf8, int width, int height) {
  const std::string title(titleUtf8);
  return OpenWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                    true);
}

void DestroyGameWindow(HWND window) {
  if (!window) return;
  if (window->live) {
    window->live = false;
    std::erase(Registry(), window);
    ForgetWindowInput(window);
    ForgetWindowMessages(window);
    SDL_HideWindow(window->sdl);
  }
  ReleaseWindow(window);
}

void RetainWindow(HWND window) {
  if (window) ++window->references;
}

void ReleaseWindow(HWND window) {
  if (!window || --window->references > 0) return;
  if (window->context) SDL_GL_DeleteContext(window->context);
  if (window->sdl) SDL_DestroyWindow(window->sdl);
  delete window;
}

bool SetWindowFullScreen(HWND window, bool fullScreen) {
  if (!window) return false;
  if (fullScreen == IsWindowFullScreen(window)) return true;
  if (fullScreen) CoverDisplay(window->sdl);
  const bool switched =
      SDL_SetWindowFullscreen(window->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (!switched) ReportSdlFailure("full-screen switch");
  if (!IsWindowFullScreen(window)) RestoreWindowedGeometry(*window);
  return switched;
}

bool IsWindowFullScreen(HWND window) {
  return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                       SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GetDrawableSize(HWND window, int* width, int* height) {
  *width = 0;
  *height = 0;
  if (window) SDL_GL_GetDrawableSize(window->sdl, width, height);
}

bool MakeContextCurrent(HWND window) {
  return window && SDL_GL_MakeCurrent(window->sdl, window->context) == 0;
}

void SwapWindowBuffers(HWND window) {
  if (window) SDL_GL_SwapWindow(window->sdl);
}

bool SetSwapInterval(HWND window, int interval) {
  return MakeContextCurrent(window) && SDL_GL_SetSwapInterval(interval) == 0;
}

const char* VideoDriverName() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

bool GetDesktopMode(DesktopMode* mode) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ReportSdlFailure("video start");
    return false;
  }
  SDL_DisplayMode desktop;
  const bool found = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
  if (found) {
    *mode = {desktop.w, desktop.h, desktop.refresh_rate,
             static_cast<int>(SDL_BITSPERPIXEL(desktop.format))};
  } else {
    ReportSdlFailure("desktop mode query");
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return found;
}

}  // namespace win32
