// The sound table "SoundStates.dat" in its two forms, and the rows of its text form read
// from a source a person writes: one record a line, ten tokens separated by blanks, a token
// with blanks in double quotes, "#" starting a comment line:
//   OWNER EVENT SOUND1 FLAGS_LOW VOLUME1 SOUND2 FLAGS_HIGH VOLUME2 PRIORITY COPIES
// Names are entry names ("-" for none); numbers are decimal or 0x-prefixed hexadecimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Kernel/ZR_SoundTable.h"

namespace formats {

using SoundTableRow = std::array<std::string, 10>;

// The positions of a row that hold names; the others hold numbers.
inline constexpr std::array<size_t, 4> kSoundTableNameTokens = {0, 1, 2, 5};

// "TXT\r\n" and one line per row, tokens quoted where they hold blanks. Throws
// std::invalid_argument for a row the kernel would read otherwise: a token with a double
// quote, longer than 63 characters, or a line longer than 511.
std::vector<uint8_t> SoundTableTextBytes(const std::vector<SoundTableRow>& rows);

// "BIN\r\n" and the 36-byte records.
std::vector<uint8_t> SoundTableBinaryBytes(const std::vector<SoundState>& states);

// The rows of a source text. Throws std::invalid_argument naming the line for a line without
// exactly ten tokens or with a number the kernel would misread.
std::vector<SoundTableRow> ParseSoundTableSource(const std::string& text);

}  // namespace formats
