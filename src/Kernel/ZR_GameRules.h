// The state of the running game that the behaviours, the frame pass and the screens share.
#pragma once

#include <cstdint>

// Points of the running game, bound to the named variable "GlobalGameScore".
extern std::int32_t GlobalGameScore;
// Lives left, bound to "V_Nummber_Life"; compared as unsigned, so a count that ran below 0
// reads as more than 400000: no life left.
extern std::int32_t LivesLeft;
