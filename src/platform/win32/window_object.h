// The object behind an HWND, shared by the layer's window, message and input files.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/win32/user.h"

namespace win32 {

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  int windowedWidth = 0;
  int windowedHeight = 0;
  // The creator's reference and one per device drawing into the window; the SDL window
  // and its context close with the last.
  int references = 1;
  // Set from creation until DestroyWindow: the window gets messages.
  bool live = true;
  // Set while WM_DESTROY is being sent, so that the procedure cannot destroy it twice.
  bool destroying = false;
  WNDPROC procedure = nullptr;
  LONG_PTR userData = 0;
  DWORD style = 0;
  bool needsPaint = false;
};

// Opens a window (see CreateGameWindow) at (x, y), or centred when both are
// SDL_WINDOWPOS_CENTERED, shown or hidden; it becomes live.
Window* OpenWindow(const char* titleUtf8, int x, int y, int width, int height, bool shown);

// The live window of an SDL window id, or null.
Window* LiveWindowOfSdlId(Uint32 id);
// Every live window, in creation order.
const std::vector<Window*>& LiveWindows();
// The window with the keyboard focus, as the focus events read so far tell.
void NoteFocus(Window* window, bool gained);
// Shows or hides the cursor as ShowCursor's counter says; windows apply it when they open.
void ApplyCursorCount();
// The capture window, or null.
Window* CaptureWindow();
// Called by DestroyWindow once the window is no longer live: focus, capture and queued
// messages let go of it.
void ForgetWindowInput(Window* window);
void ForgetWindowMessages(Window* window);

// VASKDRIFT_DIALOG_ANSWER's button (message_box.cpp): IDOK for "ok", IDCANCEL for
// "cancel", 0 when it is not set (a person answers).
int PresetAnswer();

// For a running dialog's handle (dialog_box.cpp): its X window, 0 for any other handle;
// moving it to (x, y) and having it drawn anew, false for any other handle.
unsigned long DialogXWindow(HWND window);
bool MoveDialog(HWND window, int x, int y);
bool InvalidateDialog(HWND window);

}  // namespace win32
