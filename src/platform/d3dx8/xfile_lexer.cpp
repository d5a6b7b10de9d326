/*
 * Turns the body of .X data into tokens, with one reader for text and one for binary behind the
 * same one-token lookahead. A caller peeks or takes; when no token is held, the base class clears
 * its slot and has the derived reader fill it. A reader that finds no more input returns without
 * touching the token, and its cleared state then means the end. Malformed input throws ParseError
 * from whatever depth it is found at. Both readers walk the caller's bytes without owning them,
 * but the tokens hold copies of their text.
 */
#include "platform/d3dx8/xfile_lexer.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/d3dx8/xfile_format.h"

namespace d3dx8::xfile {

// The reference points at the lexer's own slot, so its contents are good only until the token is
// taken. Repeated calls return the same token without reading on.
const Token& Lexer::Peek() {
  if (!peeked_) {
    next_ = Token{};
    Read(&next_);
    peeked_ = true;
  }
  return next_;
}

// Peek fills the slot if it is empty, and the token is then moved out. The moved-from slot does no
// harm, because the next Peek resets it before reading.
Token Lexer::Take() {
  Peek();
  peeked_ = false;
  return std::move(next_);
}

namespace {

[[noreturn]] void Fail(const std::string& message) { throw ParseError(DXFILEERR_PARSEERROR, message); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "3D82AB44-62DA-11CF-AB39-0020AF71E433": groups of 8, 4, 4, 4 and 12 hexadecimal digits.
bool ParseGuidText(const std::string& text, GUID* guid) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  uint8_t bytes[16];
  size_t at = 0;
  int nibbles = 0;
  for (int g = 0; g < 5; ++g) {
    if (g > 0 && (at >= text.size() || text[at++] != '-')) return false;
    for (int i = 0; i < kGroups[g]; ++i, ++nibbles) {
      const int digit = at < text.size() ? HexDigit(text[at++]) : -1;
      if (digit < 0) return false;
      // Digits pair up across the groups, the first of a pair as the high half: "3D" gives 3 << 4
      // = 0x30, then 0x30 | 0xD = 0x3D. Each group has an even number of digits, so no byte
      // straddles a dash.
      if (nibbles % 2 == 0) bytes[nibbles / 2] = static_cast<uint8_t>(digit << 4);
      else bytes[nibbles / 2] |= static_cast<uint8_t>(digit);
    }
  }
  if (at != text.size()) return false;
  // The text writes the first three fields with the highest byte first, so "3D82AB44" becomes
  // Data1 = 0x3D82AB44. The last eight bytes are kept in the order written.
  guid->Data1 = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  guid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
  guid->Data3 = static_cast<WORD>(bytes[6] << 8 | bytes[7]);
  std::memcpy(guid->Data4, bytes + 8, 8);
  return true;
}

// The cast matters because isdigit is undefined for negative values, which a plain char above 127
// can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// The characters of names and of numbers (a sign, a point, an exponent).
bool IsWordCharacter(char c) { return IsNameCharacter(c) || c == '+'; }

// Reads tokens from characters between at_ and end_. The input needs no terminating zero, so each
// look ahead checks end_ first.
class TextLexer final : public Lexer {
 public:
  TextLexer(const uint8_t* data, size_t size) : at_(reinterpret_cast<const char*>(data)), end_(at_ + size) {}
  size_t BytesLeft() const override { return static_cast<size_t>(end_ - at_); }

 protected:
  void Read(Token* token) override {
    SkipSpaceAndComments();
    if (at_ == end_) return;
    const char c = *at_;
    // Tok::End serves here as the answer for a character that is not punctuation.
    if (const Tok punct = Punctuation(c); punct != Tok::End) {
      ++at_;
      token->kind = punct;
    } else if (c == '<') {
      ReadGuid(token);
    } else if (c == '"') {
      ReadString(token);
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || StartsNumber()) {
      ReadWord(token);
    } else if (c == '.') {
      // A point that begins a number such as ".5" was already sent to ReadWord, so only a point
      // with no digit after it gets here. The "..." of an open template thus gives three Dot
      // tokens.
      ++at_;
      token->kind = Tok::Dot;
    } else {
      Fail("unexpected character in .X text");
    }
  }

 private:
  static Tok Punctuation(char c) {
    switch (c) {
      case '{': return Tok::OBrace;
      case '}': return Tok::CBrace;
      case '(': return Tok::OParen;
      case ')': return Tok::CParen;
      case '[': return Tok::OBracket;
      case ']': return Tok::CBracket;
      case ',': return Tok::Comma;
      case ';': return Tok::Semicolon;
      default: return Tok::End;
    }
  }

  bool IsDigitAt(const char* p) const { return p < end_ && std::isdigit(static_cast<unsigned char>(*p)); }

  // A sign or a point that a digit follows.
  bool StartsNumber() const {
    const char c = *at_;
    if (c == '-' || c == '+') return IsDigitAt(at_ + 1) || (at_ + 1 < end_ && at_[1] == '.' && IsDigitAt(at_ + 2));
    return c == '.' && IsDigitAt(at_ + 1);
  }

  void SkipSpaceAndComments() {
    while (at_ < end_) {
      // A comment is skipped up to its newline, which the next turn takes as space. A comment on
      // the last line simply ends with the data.
      if (std::isspace(static_cast<unsigned char>(*at_))) {
        ++at_;
      } else if (*at_ == '#' || (*at_ == '/' && at_ + 1 < end_ && at_[1] == '/')) {
        while (at_ < end_ && *at_ != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  void ReadGuid(Token* token) {
    const char* close = static_cast<const char*>(std::memchr(at_, '>', static_cast<size_t>(end_ - at_)));
    if (!close) Fail("unterminated GUID");
    // Spaces just inside the angle brackets are trimmed from both ends; any other extra character
    // makes the GUID bad.
    std::string text(at_ + 1, close);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    if (!ParseGuidText(text.substr(first), &token->guid)) Fail("bad GUID");
    token->kind = Tok::Guid;
    at_ = close + 1;
  }

  void ReadString(Token* token) {
    // The string runs to the next quote and is taken as it stands: a backslash has no special
    // meaning, and a line break may be part of it.
    const char* close = static_cast<const char*>(std::memchr(at_ + 1, '"', static_cast<size_t>(end_ - at_ - 1)));
    if (!close) Fail("unterminated string");
    token->kind = Tok::String;
    token->text.assign(at_ + 1, close);
    at_ = close + 1;
  }

  // A word is read whole, so that a name may begin with digits ("3DSMesh_0"); it is a
  // number only when the whole word is one.
  void ReadWord(Token* token) {
    const char* start = at_;
    while (at_ < end_ && IsWordCharacter(*at_)) ++at_;
    const std::string_view word(start, static_cast<size_t>(at_ - start));
    // "3DSMesh_0" fails as a number at the D and passes as a name. "-5x" fails as both, since a
    // name cannot begin with a sign.
    if (IsTextNumber(word)) {
      ReadNumber(word, token);
    } else if (IsTextName(word)) {
      token->kind = Tok::Name;
      token->text.assign(word);
    } else {
      Fail("bad word in .X text: " + std::string(word));
    }
  }

  static void ReadNumber(std::string_view word, Token* token) {
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* first = word.front() == '+' ? word.data() + 1 : word.data();
    const char* last = word.data() + word.size();
    if (word.find_first_of(".eE") != std::string_view::npos) {
      auto [stop, error] = std::from_chars(first, last, token->real);
      if (error != std::errc() || stop != last) Fail("bad number in .X text");
      token->kind = Tok::Float;
    } else {
      auto [stop, error] = std::from_chars(first, last, token->integer);
      if (error != std::errc() || stop != last) Fail("integer out of range in .X text");
      token->kind = Tok::Integer;
      // Integers fill real as well, so that a float member written as "10" can be read without a
      // case of its own.
      token->real = static_cast<double>(token->integer);
    }
  }

  const char* at_;
  const char* end_;
};

// Reads 16-bit token codes and their payloads. An open list is state kept between calls: its
// header sets listLeft_ and floats_, and each following Read hands out one value until the count
// runs out, before another code is read.
class BinaryLexer final : public Lexer {
 public:
  BinaryLexer(const uint8_t* data, size_t size, bool doubles) : at_(data), end_(data + size), doubles_(doubles) {}
  size_t BytesLeft() const override { return static_cast<size_t>(end_ - at_) + listLeft_; }

 protected:
  void Read(Token* token) override {
    if (listLeft_ > 0) return ReadListValue(token);
    if (at_ == end_) return;
    const uint16_t code = U16();
    switch (code) {
      case token::kName:
      case token::kString: {
        const uint32_t length = U32();
        Need(length);
        token->kind = code == token::kName ? Tok::Name : Tok::String;
        token->text.assign(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        if (code == token::kString) ReadStringTerminator();
        return;
      }
      case token::kInteger:
        token->kind = Tok::Integer;
        // The 32 bits are taken as unsigned, so 0xFFFFFFFF arrives as 4294967295 and not as -1.
        // The parser's range check accepts that and keeps the same bits.
        token->integer = U32();
        token->real = static_cast<double>(token->integer);
        return;
      case token::kGuid:
        ReadGuid(token);
        return;
      case token::kIntegerList:
      case token::kFloatList: {
        const uint32_t count = U32();
        floats_ = code == token::kFloatList;
        const size_t width = floats_ && doubles_ ? 8 : 4;
        // Dividing the bytes left, and not multiplying the count, avoids overflow: with 40 bytes
        // left, a list of 8-byte floats may hold at most 5 values.
        if (count > static_cast<size_t>(end_ - at_) / width) Fail("binary list longer than the file");
        listLeft_ = count;
        return Read(token);
      }
      default:
        token->kind = Keyword(code);
    }
  }

 private:
  static Tok Keyword(uint16_t code) {
    switch (code) {
      case token::kOBrace: return Tok::OBrace;
      case token::kCBrace: return Tok::CBrace;
      case token::kOParen: return Tok::OParen;
      case token::kCParen: return Tok::CParen;
      case token::kOBracket: return Tok::OBracket;
      case token::kCBracket: return Tok::CBracket;
      case token::kOAngle: return Tok::OAngle;
      case token::kCAngle: return Tok::CAngle;
      case token::kDot: return Tok::Dot;
      case token::kComma: return Tok::Comma;
      case token::kSemicolon: return Tok::Semicolon;
      case token::kTemplate: return Tok::Template;
      case token::kWord: return Tok::Word;
      case token::kDword: return Tok::Dword;
      case token::kFloat: return Tok::FloatType;
      case token::kDouble: return Tok::Double;
      case token::kChar: return Tok::Char;
      case token::kUchar: return Tok::Uchar;
      case token::kSword: return Tok::Sword;
      case token::kSdword: return Tok::Sdword;
      case token::kVoid: return Tok::Void;
      case token::kLpstr: return Tok::Lpstr;
      case token::kUnicode: return Tok::Unicode;
      case token::kCstring: return Tok::Cstring;
      case token::kArray: return Tok::Array;
      default: Fail("unknown binary token");
    }
  }

  void ReadListValue(Token* token) {
    --listLeft_;
    if (!floats_) {
      token->kind = Tok::Integer;
      token->integer = U32();
      token->real = static_cast<double>(token->integer);
      return;
    }
    token->kind = Tok::Float;
    if (doubles_) {
      const uint64_t bits = uint64_t{U32()} | uint64_t{U32()} << 32;
      std::memcpy(&token->real, &bits, sizeof bits);
    } else {
      const uint32_t bits = U32();
      float value;
      std::memcpy(&value, &bits, sizeof value);
      token->real = value;
    }
  }

  // A string ends with the separator that follows it, a ";" or "," token widened to 32 bits.
  void ReadStringTerminator() {
    const uint32_t terminator = U32();
    if (terminator != token::kSemicolon && terminator != token::kComma) Fail("binary string without its terminator");
  }

  void ReadGuid(Token* token) {
    // One check covers all 16 bytes, including the last 8, which are copied directly.
    Need(16);
    token->kind = Tok::Guid;
    token->guid.Data1 = U32();
    token->guid.Data2 = U16();
    token->guid.Data3 = U16();
    std::memcpy(token->guid.Data4, at_, 8);
    at_ += 8;
  }

  void Need(size_t bytes) const {
    // Compares with the bytes left and never forms a pointer past end_, so a huge length from the
    // file cannot wrap round.
    if (bytes > static_cast<size_t>(end_ - at_)) Fail("binary token past the end of the file");
  }
  uint16_t U16() {
    Need(2);
    const uint16_t value = static_cast<uint16_t>(at_[0] | at_[1] << 8);
    at_ += 2;
    return value;
  }
  uint32_t U32() {
    Need(4);
    // Put together byte by byte, so the result depends neither on the alignment of the data nor on
    // the byte order of the machine.
    const uint32_t value = uint32_t{at_[0]} | uint32_t{at_[1]} << 8 | uint32_t{at_[2]} << 16 | uint32_t{at_[3]} << 24;
    at_ += 4;
    return value;
  }

  const uint8_t* at_;
  const uint8_t* end_;
  bool doubles_;
  // Has a meaning only while listLeft_ is above 0.
  bool floats_ = false;
  size_t listLeft_ = 0;
};

}  // namespace

// Walks the word once and accepts it only if nothing is left over. "1.5e-3" counts the digits 1
// and 5, then needs a digit after "e-" and ends at its full length. "1e" has no exponent digit, so
// it is not a number and can be a name.
bool IsTextNumber(std::string_view word) {
  size_t at = 0;
  if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
  size_t digits = 0;
  for (; at < word.size() && IsDigit(word[at]); ++at) ++digits;
  if (at < word.size() && word[at] == '.') {
    for (++at; at < word.size() && IsDigit(word[at]); ++at) ++digits;
  }
  if (digits == 0) return false;
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
    const size_t exponent = at;
    while (at < word.size() && IsDigit(word[at])) ++at;
    if (at == exponent) return false;
  }
  return at == word.size();
}

bool IsTextName(std::string_view word) {
  if (word.empty() || !(std::isalnum(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  for (char c : word) {
    if (!IsNameCharacter(c)) return false;
  }
  return !IsTextNumber(word);
}

// The data must outlive the lexer, which keeps only pointers into it.
std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size) {
  return std::make_unique<TextLexer>(data, size);
}

std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, bool doubles) {
  return std::make_unique<BinaryLexer>(data, size, doubles);
}

}  // namespace d3dx8::xfile
