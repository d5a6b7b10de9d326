// SDL's events as the messages the window system would send: keys with their virtual key
// and key data, typed characters in code page 1251, mouse buttons and moves with their
// button state, the wheel, activation, painting and close requests.
#include "platform/win32/key_state.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/raw_input.h"
#include "platform/win32/win32.h"

namespace win32 {
namespace {

constexpr LPARAM kPreviouslyDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

LPARAM PackPoint(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

// The window an event names, or the window with the focus when it names none.
Window* TargetWindow(Uint32 windowId) {
  if (Window* window = LiveWindowOfSdlId(windowId)) return window;
  return windowId == 0 ? GetActiveWindow() : nullptr;
}

// The button state a mouse message carries, from the keys and buttons as events left them.
WPARAM ButtonState() {
  const KeyStateTable& keys = AsyncKeyState();
  WPARAM state = 0;
  if (IsDown(keys, VK_LBUTTON)) state |= MK_LBUTTON;
  if (IsDown(keys, VK_RBUTTON)) state |= MK_RBUTTON;
  if (IsDown(keys, VK_SHIFT)) state |= MK_SHIFT;
  if (IsDown(keys, VK_CONTROL)) state |= MK_CONTROL;
  if (IsDown(keys, VK_MBUTTON)) state |= MK_MBUTTON;
  return state;
}

// Mouse events go to the capture window while there is one.
Window* MouseWindow(Uint32 windowId) {
  Window* capture = CaptureWindow();
  return capture ? capture : TargetWindow(windowId);
}

void TranslateKey(const SDL_KeyboardEvent& key) {
  const KeyCode* code = KeyCodeOfScancode(key.keysym.scancode);
  if (!code) return;
  const bool down = key.state == SDL_PRESSED;
  NoteKey(*code, down);
  const bool altHeld = IsDown(AsyncKeyState(), VK_MENU) || (code->virtualKey == VK_MENU && down);
  LPARAM data = 1 | (LPARAM{code->scanCode} << 16);
  if (code->extended) data |= KF_EXTENDED_BIT;
  if (altHeld) data |= KF_ALTDOWN_BIT;
  if (!down || key.repeat) data |= kPreviouslyDown;
  if (!down) data |= kReleased;
  // With Alt held, and for F10, keys go to the system-key messages.
  const bool system = altHeld || code->virtualKey == VK_F10;
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  const WPARAM virtualKey = static_cast<WPARAM>(code->virtualKey);
  // The key is down or up whether or not a window of ours hears of it.
  ApplyInputMessage(AsyncKeyState(), MSG{nullptr, message, virtualKey, data, 0});
  if (Window* window = TargetWindow(key.windowID)) QueueInput(window, message, virtualKey, data);
}

void TranslateText(const SDL_TextInputEvent& text) {
  Window* window = TargetWindow(text.windowID);
  if (!window) return;
  for (char character : Utf8ToCp1251(text.text)) {
    QueueInput(window, WM_CHAR, static_cast<unsigned char>(character), 1);
  }
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
  const bool down = button.state == SDL_PRESSED;
  NoteMouseButton(button.button, down);
  UINT message;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      return;
  }
  // The button state is that after the message's own change.
  ApplyInputMessage(AsyncKeyState(), MSG{nullptr, message, 0, 0, 0});
  if (Window* window = MouseWindow(button.windowID)) {
    QueueInput(window, message, ButtonState(), PackPoint(button.x, button.y));
  }
}

void TranslateMotion(const SDL_MouseMotionEvent& motion) {
  NoteMouseMotion(motion.xrel, motion.yrel);
  Window* window = MouseWindow(motion.windowID);
  if (window) QueueInput(window, WM_MOUSEMOVE, ButtonState(), PackPoint(motion.x, motion.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
  const int clicks = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  NoteWheel(clicks);
  Window* window = MouseWindow(wheel.windowID);
  if (!window || wheel.y == 0) return;
  const auto delta = static_cast<WORD>(static_cast<int16_t>(clicks * WHEEL_DELTA));
  int left = 0, top = 0;
  SDL_GetWindowPosition(window->sdl, &left, &top);
  QueueInput(window, WM_MOUSEWHEEL, (WPARAM{delta} << 16) | ButtonState(),
             PackPoint(left + wheel.mouseX, top + wheel.mouseY));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  Window* window = LiveWindowOfSdlId(event.windowID);
  if (!window) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      window->needsPaint = true;
      return;
    case SDL_WINDOWEVENT_MOVED:
      QueueInput(window, WM_MOVE, 0, PackPoint(event.data1, event.data2));
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NoteFocus(window, true);
      QueueInput(window, WM_ACTIVATEAPP, TRUE, 0);
      QueueInput(window, WM_ACTIVATE, WA_ACTIVE, 0);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      NoteFocus(window, false);
      QueueInput(window, WM_ACTIVATE, WA_INACTIVE, 0);
      QueueInput(window, WM_ACTIVATEAPP, FALSE, 0);
      return;
    case SDL_WINDOWEVENT_LEAVE:
      // The pointer leaves the client area over the window's frame.
      QueueInput(window, WM_NCMOUSEMOVE, 0, 0);
      return;
    case SDL_WINDOWEVENT_CLOSE:
      QueueInput(window, WM_CLOSE, 0, 0);
      return;
    default:
      return;
  }
}

}  // namespace

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key);
      return;
    case SDL_TEXTINPUT:
      TranslateText(event.text);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button);
      return;
    case SDL_MOUSEMOTION:
      TranslateMotion(event.motion);
      return;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event.wheel);
      return;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      return;
    case SDL_QUIT:
      // A request to end the program (a signal, or the session closing) closes every window.
      CloseEveryWindow();
      return;
    default:
      return;
  }
}

}  // namespace win32
