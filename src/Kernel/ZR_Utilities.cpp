/*
 * Packs Shift, Alt, Ctrl and mouse-button states into flag words, picks the key-table entry for a
 * key, rounds floats and prints times. The two flag functions give the modifiers the same bits 0
 * to 2, and KeyTableIndex tests bit 0 of such a word.
 */
#include "Kernel/ZR_Utilities.h"

#include "Kernel/ZR_FormatString.h"
#include "platform/win32/user.h"

std::int32_t GlobalRoundIntegerPart = 0;
float GlobalRoundFraction = 0.0f;

namespace {

// GetKeyState sets the top bit of its signed 16-bit result while the key is down, so down means
// negative; the toggle bit does not affect the sign.
bool KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace

std::uint32_t KeyModifierFlags(std::uint32_t keyData) {
  std::uint32_t flags = 0;
  if (KeyHeld(VK_SHIFT)) flags |= 0x1;
  if (keyData & (1u << 29)) flags |= 0x2;
  if (KeyHeld(VK_CONTROL)) flags |= 0x4;
  return flags;
}

std::uint32_t MouseButtonFlags(std::uint32_t buttonState) {
  std::uint32_t flags = 0;
  if (buttonState & MK_SHIFT) flags |= 0x1;
  // The button-state word of a mouse message has no Alt bit, so Alt is asked of the keyboard.
  if (KeyHeld(VK_MENU)) flags |= 0x2;
  if (buttonState & MK_CONTROL) flags |= 0x4;
  if (buttonState & MK_LBUTTON) flags |= 0x8;
  if (buttonState & MK_RBUTTON) flags |= 0x10;
  if (buttonState & MK_MBUTTON) flags |= 0x20;
  return flags;
}

std::uint8_t KeyTableIndex(std::uint32_t virtualKey, std::uint32_t modifiers, bool extended) {
  // For example, 65 without Shift gives 97, and with Shift stays 65.
  const bool asItIs = extended || virtualKey < 65 || virtualKey > 122 || (modifiers & 0x1);
  return static_cast<std::uint8_t>(asItIs ? virtualKey : virtualKey + 32);
}

std::int32_t RoundNearest(float x) {
  // The cast cuts toward zero, so the fraction keeps the sign of x: -2.6 gives -2 and about -0.6,
  // hence -3. x must fit in 32 signed bits.
  const std::int32_t whole = static_cast<std::int32_t>(x);
  const float fraction = x - static_cast<float>(whole);
  GlobalRoundIntegerPart = whole;
  GlobalRoundFraction = fraction;
  if (fraction > 0.5f) return whole + 1;
  if (fraction < -0.5f) return whole - 1;
  return whole;
}

std::string FormatElapsedTime(float ms) {
  // Whole seconds, held in 32 bits so that long times still show their hours.
  const double seconds = ms * 0.001;
  // The negated test also sends NaN to 0, and the upper bound keeps the cast in range.
  const std::uint32_t whole = !(seconds > 0.0)          ? 0u
                              : seconds >= 4294967296.0 ? 0xFFFFFFFFu
                                                        : static_cast<std::uint32_t>(seconds);
  const std::uint32_t minutes = whole / 60;
  const std::uint32_t hours = minutes / 60;
  // 3725500 ms gives 3725 seconds, 62 minutes and 1 hour, leaving second 5 and minute 2: "
  // 1:02:05".
  const unsigned second = whole - 60 * minutes;
  const unsigned minute = minutes - 60 * hours;
  if (hours == 0) return FormatString(" %u:%02u", minute, second);
  return FormatString(" %u:%02u:%02u", hours, minute, second);
}
