// The numbers of a manifest line's words. Each throws std::invalid_argument with the reason.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>

namespace formats {

// A decimal or 0x-prefixed hexadecimal number that fits the type.
template <typename Integer>
Integer ParseNumber(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  Integer value = 0;
  auto [stop, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
  if (error == std::errc::result_out_of_range) throw std::invalid_argument("number out of range: " + text);
  if (error != std::errc() || stop != end) throw std::invalid_argument("not a number: " + text);
  return value;
}

// A finite decimal number.
float ParseFloat(const std::string& text);

}  // namespace formats
