// The kernel's text builders. Both return their text by value.
#pragma once

#include <string>

// printf-style formatting; results longer than 1023 characters are cut at 1023.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The local date in the user's short date form, three blanks, and the local time with or
// without seconds ("%s   %s").
std::string DateTimeText(bool withSeconds);
