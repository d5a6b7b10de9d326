// Small helpers every subsystem uses: the modifier and button flag words of the window
// messages, rounding, and the elapsed-time text.
#pragma once

#include <cstdint>
#include <string>

// Flag word of a key message: bit 0 Shift held, bit 1 when bit 29 of the message's extra
// data (Alt held) is set, bit 2 Ctrl held. The caller passes the two keys' states.
std::uint32_t KeyModifierFlags(std::uint32_t keyData, bool shiftDown, bool ctrlDown);

// Flag word of a mouse message's button-state word: bit 0 Shift (state 0x4), bit 1 Alt
// held, bit 2 Ctrl (state 0x8), bit 3 left (0x1), bit 4 right (0x2), bit 5 middle (0x10).
std::uint32_t MouseButtonFlags(std::uint32_t buttonState, bool altDown);

// The integer part and the fraction of the last RoundNearest argument.
extern std::int32_t GlobalRoundIntegerPart;
extern float GlobalRoundFraction;

// The nearest integer, halves going toward zero: 2.5 gives 2, -2.5 gives -2, 2.6 gives 3.
std::int32_t RoundNearest(float x);

// " m:ss", or " h:mm:ss" from one hour on, of a time in milliseconds; minutes are not
// padded without hours. Negative times count as 0.
std::string FormatElapsedTime(float ms);
