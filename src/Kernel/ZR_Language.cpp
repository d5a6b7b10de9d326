/*
 * Settles on one language code, from an override file if it opens and otherwise from the system,
 * so that the result is one of the two constants.
 */
#include "Kernel/ZR_Language.h"

#include <cstdio>
#include <cstdlib>

#include "Kernel/ZR_Log.h"
#include "platform/win32/win32.h"

namespace {

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

WORD LanguageOfFile(std::FILE* file) {
  // Only the bytes actually read count; the rest of the text stays empty.
  char text[4] = {};
  std::fread(text, 1, 3, file);
  // The fourth byte stays zero and ends the text for atoi. "419" gives 419, while "1049" is cut to
  // "104" and so means English.
  const auto number = static_cast<WORD>(std::atoi(text));
  Log("lang from file: \n");
  return number == 419 ? kLanguageRussian : kLanguageEnglish;
}

}  // namespace

WORD ChooseLanguage(const std::string& programDirectory) {
  WORD language;
  if (std::FILE* file = std::fopen(win32::ResolvePath(programDirectory + "\\Language.dat").c_str(), "rb")) {
    language = LanguageOfFile(file);
    std::fclose(file);
  } else {
    language = win32::SystemLanguageId();
    if (language != kLanguageRussian && language != kLanguageEnglish) language = kLanguageEnglish;
  }
  Log("Code Language\n" + std::to_string(language) + "\n");
  return language;
}
