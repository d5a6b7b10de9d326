// The language of the game's texts: 1049 (Russian) or 1033 (English).
#pragma once

#include <string>

#include "platform/win32/types.h"

inline constexpr WORD kLanguageRussian = 1049;
inline constexpr WORD kLanguageEnglish = 1033;

// From "Language.dat" in the folder when it exists: its first three bytes read as a decimal
// number, 419 choosing Russian and anything else (a shorter or empty file included)
// English; logs "lang from file: ". Without the file, the system's language, where
// anything but Russian or English is English. Logs "Code Language" and the code.
WORD ChooseLanguage(const std::string& programDirectory);
