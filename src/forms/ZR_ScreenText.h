// The texts the screens fill their labels with. A text from the archive is never used as a
// printf format: each of the expected %d and %s, in order, takes its value, and everything
// else, another '%' included, is shown as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct TextValue {
  TextValue(std::int32_t number) : isNumber(true), number(number) {}  // fills a %d
  TextValue(const char* text) : isNumber(false), text(text ? text : "") {}  // fills a %s
  bool isNumber;
  std::int32_t number = 0;
  const char* text = "";
};

// The pattern with its values, cut to size - 1 characters and terminated (size above 0).
void FillText(const char* pattern, std::initializer_list<TextValue> values, char* out, std::size_t size);
