// The thread's message queue, shared by the event translation and the message calls.
#pragma once

#include <SDL2/SDL.h>

#include "platform/win32/window_object.h"

namespace win32 {

// Queues a message that came from the window system's input; GetKeyState follows it when
// it is taken from the queue.
void QueueInput(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
// Turns one SDL event into the messages it stands for (event_translation.cpp).
void TranslateEvent(const SDL_Event& event);
// Queues WM_CLOSE to every live window (close_request.cpp).
void CloseEveryWindow();
// Posts the tray icons' clicks to their windows (system_tray.cpp).
void PumpTrayEvents();
// Whether RequestClose was called and the request is not served yet (close_request.cpp).
bool CloseRequestPending();
// Closes every window when RequestClose was called since the last time and a window is
// open to take it (close_request.cpp).
void ServeCloseRequest();

}  // namespace win32
