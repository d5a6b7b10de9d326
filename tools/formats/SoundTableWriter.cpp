/*
 * Writes sound table rows as text, sound states as binary records, and reads rows back from
 * hand-written source. ParseSoundTableSource splits lines with Tokens and checks the numeric
 * positions, and its rows can go straight to SoundTableTextBytes, which checks only quotes and
 * lengths. The binary form takes SoundState values, whose names must already be resolved to IDs.
 */
#include "SoundTableWriter.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "ByteWriter.h"
#include "Kernel/ZR_TextReaders.h"

namespace formats {
namespace {

bool IsNameToken(size_t position) {
  return std::find(kSoundTableNameTokens.begin(), kSoundTableNameTokens.end(), position) !=
         kSoundTableNameTokens.end();
}

// Decimal with an optional minus sign, or 0x and hexadecimal digits: what the kernel reads
// whole.
bool IsTableNumber(const std::string& text) {
  // False when nothing follows the prefix, so "", "-" and "0x" are refused. The cast to unsigned
  // char matters because the ctype functions are undefined for negative values other than EOF.
  auto all = [&](size_t from, int (*digit)(int)) {
    return from < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [digit](char c) { return digit(static_cast<unsigned char>(c)) != 0; });
  };
  if (text.rfind("0x", 0) == 0) return all(2, isxdigit);
  // Hexadecimal takes no sign: "-0x10" arrives here and fails at the x.
  return all(text.rfind('-', 0) == 0 ? 1 : 0, isdigit);
}

// Appends the token, in double quotes when it is empty or holds blanks.
void AppendToken(std::string& line, const std::string& token) {
  // Tokens are written without any escape, so a quote inside one would end it early.
  if (token.find('"') != std::string::npos) throw std::invalid_argument("a double quote in " + token);
  if (token.size() > sound_table::kMaxToken) throw std::invalid_argument("a token longer than 63: " + token);
  // Without its quotes an empty token would vanish and shift the tokens after it.
  const bool quoted = token.empty() || token.find(' ') != std::string::npos;
  if (quoted) line.push_back('"');
  line.append(token);
  if (quoted) line.push_back('"');
}

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  while (!line.empty()) {
    std::string token;
    const size_t used = line.front() == '"' ? ReadQuotedToken(token, line) : ReadWord(token, line);
    // remove_prefix beyond the end is undefined, so the count is capped. The loop relies on both
    // readers consuming at least one character.
    line.remove_prefix(std::min(used, line.size()));
    tokens.push_back(token);
  }
  return tokens;
}

}  // namespace

std::vector<uint8_t> SoundTableTextBytes(const std::vector<SoundTableRow>& rows) {
  ByteWriter out;
  out.Text(sound_table::kTextHeader);
  for (const SoundTableRow& row : rows) {
    std::string line;
    for (const std::string& token : row) {
      // An empty first token has already put two quotes in the line, so the separator is still
      // added.
      if (!line.empty()) line.push_back(' ');
      AppendToken(line, token);
    }
    // The limit does not count the line ending.
    if (line.size() > sound_table::kMaxLine) throw std::invalid_argument("a line longer than 511: " + line);
    out.Text(line).Text("\r\n");
  }
  return out.bytes();
}

std::vector<uint8_t> SoundTableBinaryBytes(const std::vector<SoundState>& states) {
  ByteWriter out;
  out.Text(sound_table::kBinaryHeader);
  for (const SoundState& s : states) {
    // Nine 4-byte fields make the 36 bytes. Their order is not that of the text row: both sounds
    // come before the flags, and the two halves of the flags are one value.
    out.I32(s.ownerId).I32(s.eventId).I32(s.sound1Id).I32(s.sound2Id).U32(s.flags);
    out.I32(s.volume1).I32(s.volume2).I32(s.priority).I32(s.copies);
  }
  return out.bytes();
}

std::vector<SoundTableRow> ParseSoundTableSource(const std::string& text) {
  std::vector<SoundTableRow> rows;
  std::istringstream lines(text);
  std::string line;
  // The number advances on skipped lines too, so messages match what an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // getline splits at the line feed alone, which leaves a carriage return on Windows line
    // endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    const std::vector<std::string> tokens = Tokens(std::string_view(line).substr(start));
    const std::string where = "line " + std::to_string(number) + ": ";
    // Must come before the loop, which indexes tokens by the row's ten positions.
    if (tokens.size() != 10) throw std::invalid_argument(where + "expected 10 tokens");
    SoundTableRow row;
    for (size_t k = 0; k < row.size(); ++k) {
      if (!IsNameToken(k) && !IsTableNumber(tokens[k])) throw std::invalid_argument(where + "not a number: " + tokens[k]);
      row[k] = tokens[k];
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace formats
