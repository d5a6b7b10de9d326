/*
 * Gives the date and time as text in the user's locale, a language id taken from the environment,
 * and the program's version numbers. Both texts go through FormatNow, which sets the process's
 * LC_TIME locale on its first call.
 */
#include <clocale>
#include <cstdlib>
#include <ctime>

#include "platform/win32/version.h"
#include "platform/win32/win32.h"

namespace win32 {
namespace {

std::string FormatNow(const char* format) {
  // The user's own locale chooses the forms, as the system's default locale would.
  static const bool localeSet = std::setlocale(LC_TIME, "") != nullptr;
  (void)localeSet;
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[128];
  // The length is 0 when the text does not fit, which gives an empty string.
  size_t length = strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string LocalDateText() { return FormatNow("%x"); }

std::string LocalTimeText(bool withSeconds) { return FormatNow(withSeconds ? "%X" : "%H:%M"); }

LANGID SystemLanguageId() {
  const char* locale = nullptr;
  // The first variable that is set and not empty wins, so an empty LC_ALL falls through to
  // LC_MESSAGES.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = std::getenv(variable);
    if (locale && *locale) break;
  }
  const std::string name = locale ? locale : "";
  // Only the start is compared, so "ru_RU.UTF-8" matches.
  if (name.rfind("ru", 0) == 0) return 0x0419;
  if (name.empty() || name == "C" || name.rfind("C.", 0) == 0 || name == "POSIX" ||
      name.rfind("en", 0) == 0) {
    return 0x0409;
  }
  return 0;
}

FileVersion ProgramFileVersion() {
  return {kFileVersion[0], kFileVersion[1], kFileVersion[2], kFileVersion[3]};
}

}  // namespace win32
