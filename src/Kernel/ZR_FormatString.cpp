/*
 * Builds short texts through a fixed stack buffer, which vsnprintf always ends with a zero.
 */
#include "Kernel/ZR_FormatString.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32/win32.h"

std::string FormatString(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A negative length reports a formatting error, answered with an empty text.
  if (length < 0) return {};
  return std::string(buffer);
}

std::string DateTimeText(bool withSeconds) {
  return win32::LocalDateText() + "   " + win32::LocalTimeText(withSeconds);
}
