// The program's own string table: the texts the program carries beside the archive.
#pragma once

#include <string>

inline constexpr int kStringHallOfFameRequest = 114;
inline constexpr int kStringSignUpRequest = 115;

// The entry's text, at most maxLength characters of it; empty for an entry the table lacks.
std::string LoadStringEntry(int id, std::size_t maxLength);
