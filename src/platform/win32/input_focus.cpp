// Focus, activation, capture, the cursor and the key-state queries.
#include "platform/win32/key_state.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

namespace win32 {
namespace {

// The one record of focus state behind every call here. It owns neither window, so
// ForgetWindowInput has to clear a pointer before its window goes away.
struct InputFocus {
  Window* active = nullptr;
  Window* capture = nullptr;
  // The cursor shows while this is 0 or more. From 0, two hides give -2, and it takes two shows to
  // bring the cursor back.
  int cursorCount = 0;
};

InputFocus& Focus() {
  static InputFocus focus;
  return focus;
}

}  // namespace

void ApplyCursorCount() {
  // Before video starts only the count changes, so calling this again once SDL is up brings the
  // cursor in line with it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(Focus().cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void NoteFocus(Window* window, bool gained) {
  if (gained) {
    Focus().active = window;
  } else if (Focus().active == window) {
    Focus().active = nullptr;
  }
}

Window* CaptureWindow() { return Focus().capture; }

void ForgetWindowInput(Window* window) {
  if (Focus().active == window) Focus().active = nullptr;
  // Goes through ReleaseCapture so that SDL's mouse capture ends too, not just the stored pointer.
  if (Focus().capture == window) ReleaseCapture();
}

}  // namespace win32

HWND SetFocus(HWND window) {
  // Read before SDL is asked to move the focus; the record itself changes in NoteFocus, not here.
  HWND previous = win32::Focus().active;
  if (IsWindow(window)) {
    SDL_RaiseWindow(window->sdl);
    SDL_SetWindowInputFocus(window->sdl);
  }
  return previous;
}

HWND GetActiveWindow() { return win32::Focus().active; }

int ShowCursor(BOOL show) {
  win32::Focus().cursorCount += show ? 1 : -1;
  win32::ApplyCursorCount();
  return win32::Focus().cursorCount;
}

HWND SetCapture(HWND window) {
  HWND previous = win32::Focus().capture;
  if (!IsWindow(window)) return previous;
  win32::Focus().capture = window;
  SDL_CaptureMouse(SDL_TRUE);
  return previous;
}

BOOL ReleaseCapture() {
  if (win32::Focus().capture) SDL_CaptureMouse(SDL_FALSE);
  win32::Focus().capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return win32::Focus().capture; }

BOOL SetCursorPos(int x, int y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return FALSE;
  return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  win32::DesktopMode desktop;
  if (!win32::GetDesktopMode(&desktop)) return 0;
  return index == SM_CXSCREEN ? desktop.width : desktop.height;
}

SHORT GetKeyState(int virtualKey) {
  const BYTE state = win32::QueuedKeyState()[virtualKey & 0xFF];
  // Bit 15 makes the SHORT negative while the key is down: state 0x81 gives 0x8001, and 0x01 gives
  // 1.
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  return static_cast<SHORT>(win32::IsDown(win32::AsyncKeyState(), virtualKey) ? 0x8000 : 0);
}
