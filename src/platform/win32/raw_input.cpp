/*
 * Keeps the key, button and movement state that the Note functions change and that RawPointer and
 * RawKeys expose as read-only references. Motion and wheel are running totals that are not reset
 * here, so a reader gets the movement since its last look by subtracting.
 */
#include "platform/win32/raw_input.h"

#include "platform/win32/win32.h"

namespace win32 {
namespace {

constexpr int kPauseScanCode = 0x45;
constexpr int kDirectInputPause = 0xC5;
constexpr int kDirectInputNumLock = 0x45;

PointerTotals& Pointer() {
  static PointerTotals pointer;
  return pointer;
}

std::array<BYTE, 256>& Keys() {
  static std::array<BYTE, 256> keys = {};
  return keys;
}

}  // namespace

int DirectInputKeyOf(const KeyCode& code) {
  // Tested first because the general rule below would give these two keys each other's codes.
  if (code.scanCode == kPauseScanCode) return code.extended ? kDirectInputNumLock : kDirectInputPause;
  // Extended 0x1C gives 0x9C. The result stays within 0 to 0xFF, so it can index the 256 keys.
  return (code.scanCode & 0x7F) | (code.extended ? 0x80 : 0);
}

void NoteKey(const KeyCode& code, bool down) {
  Keys()[static_cast<std::size_t>(DirectInputKeyOf(code))] = down ? 0x80 : 0;
}

void NoteMouseButton(Uint8 sdlButton, bool down) {
  int index;
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      index = 0;
      break;
    case SDL_BUTTON_RIGHT:
      index = 1;
      break;
    case SDL_BUTTON_MIDDLE:
      index = 2;
      break;
    case SDL_BUTTON_X1:
      index = 3;
      break;
    case SDL_BUTTON_X2:
      index = 4;
      break;
    default:
      return;
  }
  Pointer().buttons[static_cast<std::size_t>(index)] = down;
}

void NoteMouseMotion(Sint32 dx, Sint32 dy) {
  Pointer().x += dx;
  Pointer().y += dy;
}

// Widened before multiplying, so the product is computed in 64 bits.
void NoteWheel(int clicks) { Pointer().wheel += int64_t{clicks} * WHEEL_DELTA; }

const PointerTotals& RawPointer() { return Pointer(); }

const std::array<BYTE, 256>& RawKeys() { return Keys(); }

}  // namespace win32
