// A window of a class of its own for the input tests (SDL's offscreen driver): it dispatches
// what the queue holds, and gains or loses the focus as the window system would say.
#pragma once

#include "platform/win32/win32.h"

class InputWindow {
 public:
  explicit InputWindow(const char* className) : className_(className) {
    const WNDCLASSA windowClass = {0, &DefWindowProcA, className};
    if (RegisterClassA(&windowClass)) window_ = CreateWindowA(className, className, WS_CAPTION, 0, 0, 800, 600);
  }
  ~InputWindow() {
    DestroyWindow(window_);
    Dispatch();
    UnregisterClassA(className_);
  }
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;

  // Null when the window could not be made.
  HWND Handle() const { return window_; }

  // Takes and dispatches every waiting message, as the game's loop does.
  static void Dispatch() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&message, nullptr, 0, 0)) return;
      DispatchMessageA(&message);
    }
  }

  void Focus(bool gained) const {
    win32::SimulateFocus(window_, gained);
    Dispatch();
  }

 private:
  const char* className_;
  HWND window_ = nullptr;
};
