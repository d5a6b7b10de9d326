/*
 * Turns one manifest line into a message name and its texts in code page 1251. ParseMessageLine
 * drives a LineReader, a cursor that only moves forward, and passes each quoted text through
 * ToCp1251, which takes it apart code point by code point. A bad word, quote, escape or character
 * throws, so the caller gets a whole message or none.
 */
#include "MessageLine.h"

#include <cstdio>
#include <stdexcept>

#include "FontWriter.h"
#include "ManifestWords.h"

namespace formats {
namespace {

constexpr uint16_t kEnglish = 1033;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  // Skips blanks before it answers, so it moves the cursor; Word and AtQuote count on that to
  // begin at the next word.
  bool AtEnd() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    return at_ == line_.size();
  }
  bool AtQuote() { return !AtEnd() && line_[at_] == '"'; }

  // Empty at the end of the line. Only a blank ends a word, so a quote in its middle stays part of
  // it.
  std::string Word() {
    AtEnd();
    const size_t start = at_;
    while (at_ < line_.size() && !IsBlank(line_[at_])) ++at_;
    return std::string(line_.substr(start, at_ - start));
  }

  // The UTF-8 text between the quotes, escapes undone.
  std::string Quoted() {
    std::string text;
    // The first step passes the opening quote unchecked, so AtQuote must have been true just
    // before.
    for (++at_; at_ < line_.size(); ++at_) {
      char c = line_[at_];
      if (c == '"') {
        ++at_;
        if (at_ < line_.size() && !IsBlank(line_[at_])) throw std::invalid_argument("a blank must follow a text's closing quote");
        return text;
      }
      if (c == '\\') {
        // A backslash as the last character leaves the loop for the missing-quote error below.
        if (++at_ == line_.size()) break;
        c = line_[at_];
        if (c == 'n') {
          c = '\n';
        } else if (c != '"' && c != '\\') {
          throw std::invalid_argument(std::string("unknown escape \\") + c + " in a text");
        }
      } else if (static_cast<unsigned char>(c) < 0x20) {
        throw std::invalid_argument("a control character in a text");
      }
      text.push_back(c);
    }
    throw std::invalid_argument("a text without its closing quote");
  }

 private:
  std::string_view line_;
  size_t at_ = 0;
};

// The code point of the UTF-8 sequence at `at`, moving past it.
uint32_t NextCodePoint(const std::string& text, size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  // Bytes 0x80 to 0xC1 gave -1; 0xF5 to 0xFF fell into the case for 2, so the second test turns
  // them away.
  if (extra < 0 || (lead >= 0xF0 && extra != 3)) throw std::invalid_argument("a text that is not UTF-8");
  // Keeps the lead's payload bits, 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. D0 96 gives 0x10,
  // then 0x10 << 6 | 0x16 = 0x416.
  uint32_t point = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k, ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      throw std::invalid_argument("a text that is not UTF-8");
    }
    point = point << 6 | (static_cast<unsigned char>(text[at]) & 0x3F);
  }
  return point;
}

std::string ToCp1251(const std::string& text) {
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    const uint32_t point = NextCodePoint(text, at);
    if (point == '\n') {
      bytes.push_back('\n');
      continue;
    }
    int found = -1;
    // Looks for the byte whose code point matches, lowest first. Points below 0x20 skip the search
    // and so fail.
    for (int byte = 0x20; byte < 0x100 && found < 0 && point >= 0x20; ++byte) {
      if (Cp1251CodePoint(static_cast<uint8_t>(byte)) == point) found = byte;
    }
    if (found < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
      throw std::invalid_argument(std::string("a character outside code page 1251 in a text: ") + code);
    }
    bytes.push_back(static_cast<char>(found));
  }
  // The limit counts code page bytes, not the UTF-8 bytes of the manifest.
  if (bytes.size() > 0xFFFF) throw std::invalid_argument("a text longer than 65535 bytes");
  return bytes;
}

}  // namespace

MessageLine ParseMessageLine(std::string_view line) {
  LineReader reader(line);
  if (reader.Word() != "message") throw std::invalid_argument("not a message line");
  MessageLine message;
  message.name = reader.Word();
  if (message.name.empty() || message.name[0] == '"') throw std::invalid_argument("expected message NAME [LANGUAGE] \"TEXT\"...");
  while (!reader.AtEnd()) {
    // Set afresh for each text, so a code holds only for the text right after it.
    uint16_t language = kEnglish;
    if (!reader.AtQuote()) {
      language = ParseNumber<uint16_t>(reader.Word());
      if (!reader.AtQuote()) throw std::invalid_argument("a language code without its text in double quotes");
    }
    message.texts.push_back({language, ToCp1251(reader.Quoted())});
  }
  if (message.texts.empty()) throw std::invalid_argument("a message without a text in double quotes");
  if (message.texts.size() > 0xFFFF) throw std::invalid_argument("more than 65535 texts in a message");
  return message;
}

}  // namespace formats
