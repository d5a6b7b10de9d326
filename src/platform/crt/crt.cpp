#include "platform/crt/crt.h"

#include <cstdint>

namespace crt {

// Unseeded, the runtime behaves as after srand(1).
static uint32_t state = 1;

void srand(unsigned int seed) { state = seed; }

int rand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace crt
