/*
 * Reads a float with from_chars, which skips no leading blanks, and turns away leftover
 * characters, infinities and NaN alike.
 */
#include "ManifestWords.h"

#include <cmath>

namespace formats {

float ParseFloat(const std::string& text) {
  const char* end = text.data() + text.size();
  float value = 0;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    throw std::invalid_argument("not a finite number: " + text);
  }
  return value;
}

}  // namespace formats
