/*
 * Expands the pattern in one pass into a string of its own, then cuts it once to the buffer.
 */
#include "forms/ZR_ScreenText.h"

#include <string>

void FillText(const char* pattern, std::initializer_list<TextValue> values, char* out, std::size_t size) {
  std::string text;
  const TextValue* next = values.begin();
  for (const char* c = pattern ? pattern : ""; *c; ++c) {
    // Values go strictly in order: a %s met while a number is next stays as text.
    const bool wanted = next != values.end() && c[0] == '%' && c[1] == (next->isNumber ? 'd' : 's');
    if (!wanted) {
      text += *c;
      continue;
    }
    text += next->isNumber ? std::to_string(next->number) : std::string(next->text);
    ++next;
    ++c;
  }
  const std::size_t length = text.size() < size ? text.size() : size - 1;
  text.copy(out, length);
  out[length] = '\0';
}
