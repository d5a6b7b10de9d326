/*
 * Splits text into lines and tokens; the token readers return how much they consumed, so the
 * caller can advance its own view.
 */
#include "Kernel/ZR_TextReaders.h"

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

std::size_t SkipBlanks(std::string_view input, std::size_t position) {
  while (position < input.size() && input[position] == kBlank) ++position;
  return position;
}

}  // namespace

std::string ReadTextLine(std::FILE* stream, std::size_t maxLength) {
  std::string line;
  for (int c = std::fgetc(stream); c != EOF && c != '\n'; c = std::fgetc(stream)) {
    // Characters past the limit are still read, so the next call starts on a new line.
    if (line.size() < maxLength) line.push_back(static_cast<char>(c));
  }
  while (line.size() > 1 && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

std::size_t ReadWord(std::string& word, std::string_view input) {
  // Only a space separates words; a tab stays inside one.
  std::size_t end = input.find(kBlank);
  if (end == std::string_view::npos) end = input.size();
  word.assign(input.substr(0, end));
  return SkipBlanks(input, end);
}

std::size_t ReadQuotedToken(std::string& token, std::string_view input) {
  if (input.empty()) return 0;
  if (input.front() != kQuote) return 1;
  const std::size_t close = input.find(kQuote, 1);
  if (close == std::string_view::npos) {
    token.assign(input.substr(1));
    return input.size();
  }
  token.assign(input.substr(1, close - 1));
  // For "ab" in quotes, one space and 12, the result is 5, the position of the 1.
  return SkipBlanks(input, close + 1);
}
