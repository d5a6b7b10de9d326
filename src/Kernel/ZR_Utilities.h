// Small helpers every subsystem uses: the modifier and button flag words of the window
// messages, rounding, and the elapsed-time text.
#pragma once

#include <cstdint>
#include <string>

// Flag word of a key message: bit 0 Shift held, bit 1 when bit 29 of the message's key
// data (Alt held) is set, bit 2 Ctrl held. Shift and Ctrl are read from the key state as of
// the message being handled.
std::uint32_t KeyModifierFlags(std::uint32_t keyData);

// Flag word of a mouse message's button-state word: bit 0 Shift (state 0x4), bit 1 Alt
// held (from the key state), bit 2 Ctrl (state 0x8), bit 3 left (0x1), bit 4 right (0x2),
// bit 5 middle (0x10).
std::uint32_t MouseButtonFlags(std::uint32_t buttonState);

// The entry of the input key table that a key message sets: the virtual key itself for an
// extended key, a key outside 65..122 or with Shift (modifier bit 0) held, else the key + 32
// (modulo 256), so that an unshifted letter lands on its lower-case code. Function keys
// share the range: an unshifted F1 (112) lands on 144.
std::uint8_t KeyTableIndex(std::uint32_t virtualKey, std::uint32_t modifiers, bool extended);

// The integer part and the fraction of the last RoundNearest argument.
extern std::int32_t GlobalRoundIntegerPart;
extern float GlobalRoundFraction;

// The nearest integer, halves going toward zero: 2.5 gives 2, -2.5 gives -2, 2.6 gives 3.
std::int32_t RoundNearest(float x);

// " m:ss", or " h:mm:ss" from one hour on, of a time in milliseconds; minutes are not
// padded without hours. Negative times count as 0.
std::string FormatElapsedTime(float ms);
