/*
 * Gathers posted messages and SDL events into one queue and hands them out from its front.
 * Peeking, getting and waiting all pump first, which turns close requests, tray clicks and SDL
 * events into messages, and then look at what TakeFirst offers. Quit is offered once the queue is
 * empty, and paint only when no quit is pending either; both are made on demand and not stored.
 * Removing an input message also updates the table GetKeyState reads, so that table follows the
 * messages the caller has taken, not the keyboard at this moment.
 */
#include <algorithm>
#include <deque>

#include "platform/win32/key_state.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/win32.h"

namespace win32 {
namespace {

struct QueuedMessage {
  MSG message;
  // True only for messages from QueueInput. A WM_KEYDOWN sent with PostMessageA therefore leaves
  // GetKeyState unchanged.
  bool input;
};

struct Queue {
  std::deque<QueuedMessage> messages;
  // A flag and not a queued message, so quit waits behind everything queued, and a second
  // PostQuitMessage just replaces the code.
  bool quitPosted = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, timeGetTime()};
}

Window* WindowNeedingPaint() {
  for (Window* window : LiveWindows()) {
    if (window->needsPaint) return window;
  }
  return nullptr;
}

// The first message in queue order, removed when asked (WM_PAINT never is); false when
// there is none.
bool TakeFirst(MSG* message, bool remove) {
  Queue& queue = TheQueue();
  if (!queue.messages.empty()) {
    // Copied because pop_front destroys the element, and its contents are still needed afterwards.
    const QueuedMessage first = queue.messages.front();
    *message = first.message;
    if (remove) {
      queue.messages.pop_front();
      if (first.input) ApplyInputMessage(QueuedKeyState(), first.message);
    }
    return true;
  }
  if (queue.quitPosted) {
    *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quitPosted = false;
    return true;
  }
  // Nothing is cleared here: WM_PAINT comes back on each call until the window's needsPaint is
  // reset.
  if (Window* window = WindowNeedingPaint()) {
    *message = MakeMessage(window, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

bool HasMessage() {
  MSG ignored;
  return TakeFirst(&ignored, false);
}

// A signal does not wake SDL's wait, so a close request is looked for every so often.
constexpr int kCloseRequestPollMs = 100;

// Whether an event came within the poll period; taken into *event unless that is null.
bool WaitForEvent(SDL_Event* event) { return SDL_WaitEventTimeout(event, kCloseRequestPollMs) != 0; }

}  // namespace

void PumpEvents() {
  // These two run before the SDL check, so they are served even when SDL's events are not started.
  ServeCloseRequest();
  PumpTrayEvents();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) TranslateEvent(event);
}

void QueueInput(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  TheQueue().messages.push_back({MakeMessage(window, message, wParam, lParam), true});
}

void ForgetWindowMessages(Window* window) {
  std::erase_if(TheQueue().messages,
                [window](const QueuedMessage& queued) { return queued.message.hwnd == window; });
}

}  // namespace win32

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted; DispatchMessageA later drops such a message and returns 0.
  if (window && !IsWindow(window)) return FALSE;
  win32::TheQueue().messages.push_back({win32::MakeMessage(window, message, wParam, lParam), false});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  win32::TheQueue().quitPosted = true;
  win32::TheQueue().quitCode = exitCode;
}

BOOL PeekMessageA(MSG* message, HWND, UINT, UINT, UINT remove) {
  if (!message) return FALSE;
  win32::PumpEvents();
  return win32::TakeFirst(message, remove == PM_REMOVE) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND, UINT, UINT) {
  // -1 is not FALSE, so a caller's loop has to test for it separately.
  if (!message) return -1;
  for (;;) {
    win32::PumpEvents();
    if (win32::TakeFirst(message, true)) return message->message == WM_QUIT ? FALSE : TRUE;
    SDL_Event event;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return -1;
    // A timeout simply goes round again, so PumpEvents looks for a close request about every 100
    // ms.
    if (win32::WaitForEvent(&event)) win32::TranslateEvent(event);
  }
}

BOOL TranslateMessage(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return FALSE;
  switch (message->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      // Put at the front so the character is the next message taken, ahead of input already
      // waiting behind its key press.
      win32::TheQueue().messages.push_front(
          {win32::MakeMessage(message->hwnd, WM_CHAR, message->wParam, message->lParam), false});
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WaitMessage() {
  win32::PumpEvents();
  if (win32::HasMessage()) return TRUE;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return FALSE;
  // With null the event stays in SDL's queue, and the next pump translates it. TRUE thus means
  // something arrived, not that a message is certain to follow.
  while (!win32::WaitForEvent(nullptr)) {
    win32::PumpEvents();
    if (win32::HasMessage()) return TRUE;
  }
  return TRUE;
}
