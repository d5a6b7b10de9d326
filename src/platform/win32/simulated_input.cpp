// Test input: SDL events pushed onto SDL's own queue, so that they take the path the
// window system's events take.
#include <cstring>

#include "platform/win32/key_state.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

namespace win32 {
namespace {

// Gives 0, which SDL uses for no window, when the handle is not a live window.
Uint32 IdOf(HWND window) { return IsWindow(window) ? SDL_GetWindowID(window->sdl) : 0; }

void PushWindowEvent(HWND window, SDL_WindowEventID id) {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = IdOf(window);
  event.window.event = id;
  // SDL copies the event into its queue, so the local one may go out of scope.
  SDL_PushEvent(&event);
}

}  // namespace

// The virtual key is not sent itself: it is turned into a scancode, with the extended bit telling
// apart keys that share a virtual key. A key without a scancode goes out as SDL_SCANCODE_UNKNOWN.
void SimulateKey(HWND window, int virtualKey, bool down, bool extended) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = IdOf(window);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = ScancodeOfKey(virtualKey, extended);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  SDL_PushEvent(&event);
}

void SimulateText(HWND window, const char* utf8) {
  SDL_Event event = {};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = IdOf(window);
  // The event starts zeroed and its last byte is left alone, so the text is always terminated.
  // SDL2's field holds 32 bytes, so longer text has to be sent in pieces of at most 31. The
  // pointer must not be null.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

// The button is SDL's number, such as SDL_BUTTON_LEFT, not a virtual key.
void SimulateMouseButton(HWND window, int button, bool down, int x, int y) {
  SDL_Event event = {};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = IdOf(window);
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// Position and relative motion are sent as given and neither is worked out from the other, so a
// caller moving from 10 to 15 passes both x 15 and dx 5.
void SimulateMouseMove(HWND window, int x, int y, int dx, int dy) {
  SDL_Event event = {};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = IdOf(window);
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

// Positive clicks mean scrolling away from the user, as SDL counts them.
void SimulateWheel(HWND window, int clicks) {
  SDL_Event event = {};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = IdOf(window);
  event.wheel.y = clicks;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

// Pushes only the notification; the window system's real focus does not move.
void SimulateFocus(HWND window, bool gained) {
  PushWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void SimulateCloseRequest(HWND window) { PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE); }

void SimulatePointerLeaving(HWND window) { PushWindowEvent(window, SDL_WINDOWEVENT_LEAVE); }

void SimulateExpose(HWND window) { PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED); }

}  // namespace win32
