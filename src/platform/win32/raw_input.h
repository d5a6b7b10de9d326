// The input state the DirectInput layer polls (see win32.h), as the event translation
// keeps it.
#pragma once

#include <SDL2/SDL.h>

#include "platform/win32/key_state.h"

namespace win32 {

// The key's DirectInput code: its scan code, plus 0x80 when extended, except that Pause
// and Num Lock trade places (0xC5 and 0x45) as they do in DirectInput.
int DirectInputKeyOf(const KeyCode& code);

// What one event changes of the polled state; other events change nothing.
void NoteKey(const KeyCode& code, bool down);
void NoteMouseButton(Uint8 sdlButton, bool down);
void NoteMouseMotion(Sint32 dx, Sint32 dy);
void NoteWheel(int clicks);

}  // namespace win32
