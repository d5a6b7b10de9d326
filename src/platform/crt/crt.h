// The C runtime's pseudo-random generator as the game relies on it: every random draw
// goes through these, so a seed gives the same game on every machine.
#pragma once

namespace crt {

constexpr int kRandMax = 32767;

// Seeds the generator; srand(1) gives the sequence 41, 18467, 6334, 26500, 19169, ...
void srand(unsigned int seed);

// Next value in 0..kRandMax: state = state * 214013 + 2531011, value = bits 16..30 of state.
int rand();

}  // namespace crt
