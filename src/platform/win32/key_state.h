// Virtual keys of the keyboard's keys and the two key-state tables: the one GetKeyState
// reads (changed as input messages are taken from the queue) and the one GetAsyncKeyState
// reads (changed as events are read).
#pragma once

#include <SDL2/SDL.h>

#include <array>

#include "platform/win32/user.h"

namespace win32 {

struct KeyCode {
  int virtualKey;
  int scanCode;  // PC scan code, set 1
  bool extended;
};

// The key at an SDL scancode (a physical place on a US keyboard); null for keys the game
// cannot see.
const KeyCode* KeyCodeOfScancode(SDL_Scancode scancode);
// The first scancode with that virtual key and extended bit; SDL_SCANCODE_UNKNOWN if none.
SDL_Scancode ScancodeOfKey(int virtualKey, bool extended);

// Per virtual key: 0x80 down, 0x01 toggled by each press.
using KeyStateTable = std::array<BYTE, 256>;
KeyStateTable& QueuedKeyState();
KeyStateTable& AsyncKeyState();

// Applies what a key or mouse-button message changes; other messages change nothing. Shift,
// Ctrl and Alt also set their left or right twin, and read down while either twin is.
void ApplyInputMessage(KeyStateTable& table, const MSG& message);

inline bool IsDown(const KeyStateTable& table, int virtualKey) {
  return (table[virtualKey & 0xFF] & 0x80) != 0;
}

}  // namespace win32
