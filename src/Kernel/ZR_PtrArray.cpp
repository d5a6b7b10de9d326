/*
 * Computes a pointer array's next capacity in 32 bits before narrowing it.
 */
#include "Kernel/ZR_PtrArray.h"

namespace ptr_array_detail {

std::uint16_t GrownCapacity(std::uint16_t capacity, std::uint16_t step, std::uint16_t count) {
  // Capacity 159 with step 16 gives 175; 65530 with step 16 is held at 65535.
  const std::uint32_t grown = std::max<std::uint32_t>(std::uint32_t{capacity} + step, count);
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(grown, 0xFFFF));
}

}  // namespace ptr_array_detail
