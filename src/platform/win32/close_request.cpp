// Requests to end the program that come from outside the message loop: a hang-up, or a
// display connection that is lost. Each closes every window as SIGTERM does (SDL turns that
// one into SDL_QUIT), so the game saves and ends normally.
#include <signal.h>

#include <atomic>

#include "platform/win32/message_queue.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

namespace win32 {
namespace {

// Lock-free, so a signal handler may set it while the thread it interrupted reads it.
std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnHangUp(int) { RequestClose(); }

}  // namespace

void RequestClose() noexcept { closeRequested.store(true); }

bool CloseRequestPending() { return closeRequested.load(); }

void CloseOnHangUp() {
  struct sigaction action = {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

void CloseEveryWindow() {
  for (Window* window : LiveWindows()) QueueInput(window, WM_CLOSE, 0, 0);
}

// A request made before the first window opens waits for it.
void ServeCloseRequest() {
  if (LiveWindows().empty() || !closeRequested.exchange(false)) return;
  CloseEveryWindow();
}

}  // namespace win32
