// Float-to-integer truncation toward zero for values that come from files: a value past
// the integer's range saturates at its end and a NaN gives 0, where a plain conversion
// would be undefined.
#pragma once

#include <cmath>
#include <cstdint>

inline std::int32_t TruncateToInt32(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// Truncated and clamped to 0 .. 65535.
inline std::uint16_t TruncateToUint16(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 65535.0f) return 0xFFFF;
  return static_cast<std::uint16_t>(value);
}
