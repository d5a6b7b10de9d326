// Window classes, windows with their procedure, and the default window procedure.
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

namespace {

struct WindowClass {
  std::string name;
  UINT style;
  WNDPROC procedure;
};

std::vector<WindowClass>& Classes() {
  static std::vector<WindowClass> classes;
  return classes;
}

// Class names compare without regard to case, as the system compares them.
std::vector<WindowClass>::iterator FindClass(const char* name) {
  return std::find_if(Classes().begin(), Classes().end(), [name](const WindowClass& c) {
    return strcasecmp(c.name.c_str(), name) == 0;
  });
}

}  // namespace

// Gives 0 for a null class, a missing procedure or name, or a name already taken in any case:
// after "Main", "MAIN" is refused. Otherwise the result is the length of the list with the new
// entry, so the first class gets 1.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      FindClass(windowClass->lpszClassName) != Classes().end()) {
    return 0;
  }
  Classes().push_back({windowClass->lpszClassName, windowClass->style, windowClass->lpfnWndProc});
  return static_cast<ATOM>(Classes().size());
}

// Windows already open are not affected, since CreateWindowA copied the procedure into each of
// them; only later creations by this name fail.
BOOL UnregisterClassA(const char* className) {
  if (!className) return FALSE;
  const auto found = FindClass(className);
  if (found == Classes().end()) return FALSE;
  Classes().erase(found);
  return TRUE;
}

HWND CreateWindowA(const char* className, const char* title, DWORD style, int x, int y, int width,
                   int height) {
  if (!className) return nullptr;
  const auto found = FindClass(className);
  if (found == Classes().end()) return nullptr;
  const std::string titleUtf8 = win32::Cp1251ToUtf8(title ? title : "");
  // SDL has no empty windows: a window of no size, such as one made only for its messages,
  // gets one pixel.
  win32::Window* window = win32::OpenWindow(titleUtf8.c_str(), x, y, std::max(width, 1), std::max(height, 1),
                                            (style & WS_VISIBLE) != 0);
  if (!window) return nullptr;
  window->procedure = found->procedure;
  window->style = style;
  window->needsPaint = (style & WS_VISIBLE) != 0;
  return window;
}

// Compares addresses and reads nothing through the handle, so one whose object is already deleted
// can be asked about.
BOOL IsWindow(HWND window) {
  const auto& live = win32::LiveWindows();
  return window && std::find(live.begin(), live.end(), window) != live.end();
}

BOOL DestroyWindow(HWND window) {
  if (!IsWindow(window) || window->destroying) return FALSE;
  window->destroying = true;
  // Sent while the window is still in the live list, because SendMessageA drops messages for any
  // other handle. After DestroyGameWindow the object may be deleted, unless a device still holds
  // it.
  SendMessageA(window, WM_DESTROY, 0, 0);
  win32::DestroyGameWindow(window);
  return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (!IsWindow(window)) return 0;
  LONG_PTR previous = 0;
  if (index == GWLP_USERDATA) {
    previous = window->userData;
    window->userData = value;
  } else if (index == GWL_STYLE) {
    previous = static_cast<LONG_PTR>(window->style);
    window->style = static_cast<DWORD>(value);
    // The new style is stored first, then ShowWindow brings the SDL window into line with its
    // WS_VISIBLE bit.
    ShowWindow(window, (window->style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  }
  return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  if (!IsWindow(window)) return 0;
  if (index == GWLP_USERDATA) return window->userData;
  if (index == GWL_STYLE) return static_cast<LONG_PTR>(window->style);
  return 0;
}

// Returns whether the window was visible before the call, not whether the call worked. Minimizing
// leaves WS_VISIBLE as it was.
BOOL ShowWindow(HWND window, int command) {
  if (!IsWindow(window)) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(window->sdl);
      window->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
      SDL_MinimizeWindow(window->sdl);
      break;
    default:
      SDL_ShowWindow(window->sdl);
      window->style |= WS_VISIBLE;
      window->needsPaint = true;
      break;
  }
  return wasVisible;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // Dialog handles are answered first and take only the position; width and height then count for
  // nothing, even when they are 0.
  if (win32::MoveDialog(window, x, y)) return TRUE;
  if (!IsWindow(window) || width <= 0 || height <= 0) return FALSE;
  SDL_SetWindowPosition(window->sdl, x, y);
  int currentWidth = 0, currentHeight = 0;
  SDL_GetWindowSize(window->sdl, &currentWidth, &currentHeight);
  if (width != currentWidth || height != currentHeight) SDL_SetWindowSize(window->sdl, width, height);
  if (repaint) window->needsPaint = true;
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  if (win32::InvalidateDialog(window)) return TRUE;
  if (!IsWindow(window)) return FALSE;
  window->needsPaint = true;
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  if (!window->procedure) return DefWindowProcA(window, message, wParam, lParam);
  return window->procedure(window, message, wParam, lParam);
}

// Alt+F4 passes through here in steps: WM_SYSKEYDOWN sends WM_SYSCOMMAND with SC_CLOSE, that sends
// WM_CLOSE, and that destroys the window. The messages between go through SendMessageA, so the
// window's own procedure sees them first and can stop the chain by not passing one on.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      window->needsPaint = false;
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) {
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system, so 0xF063 still counts
      // as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

BOOL SetWindowIcon(HWND window, HICON icon) {
  if (!IsWindow(window) || !icon || icon->width <= 0 || icon->height <= 0 ||
      icon->pixels.size() != static_cast<std::size_t>(icon->width) * static_cast<std::size_t>(icon->height)) {
    return FALSE;
  }
  // The surface borrows the icon's pixels, which is why their count had to match exactly; a row is
  // 128 bytes for a 32-pixel icon. SDL keeps its own copy of the icon, so the surface can be freed
  // at once, and that leaves the pixels alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32, icon->width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return FALSE;
  SDL_SetWindowIcon(window->sdl, surface);
  SDL_FreeSurface(surface);
  return TRUE;
}
