// The tokens of .X data, read from text or from binary the same way, so that one parser
// serves both forms. Binary integer and float lists come out one value per token.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx8/dxfile.h"

namespace d3dx8::xfile {

// Why .X data could not be read; the parser turns it into a DXFILEERR_ result.
class ParseError : public std::runtime_error {
 public:
  ParseError(HRESULT result, const std::string& message) : std::runtime_error(message), result_(result) {}
  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

enum class Tok : uint8_t {
  End, Name, String, Integer, Float, Guid,
  OBrace, CBrace, OParen, CParen, OBracket, CBracket, OAngle, CAngle, Dot, Comma, Semicolon,
  // Keywords: binary data has tokens for them, text has names that the parser recognises.
  Template, Word, Dword, FloatType, Double, Char, Uchar, Sword, Sdword, Void, Lpstr, Unicode, Cstring, Array,
};

struct Token {
  Tok kind = Tok::End;
  std::string text;     // Name, String
  int64_t integer = 0;  // Integer
  double real = 0;      // Float (and Integer, converted)
  GUID guid{};          // Guid
};

class Lexer {
 public:
  virtual ~Lexer() = default;
  const Token& Peek();
  Token Take();
  // An upper bound on the values still to come, for checking array counts.
  virtual size_t BytesLeft() const = 0;

 protected:
  virtual void Read(Token* token) = 0;

 private:
  Token next_;
  bool peeked_ = false;
};

// Whether a whole word of .X text reads as a number (an optional sign, digits with an optional
// point, an optional exponent), and whether it reads as a name (letters, digits, '_', '-' and
// '.', not starting with '-' or '.', and not a number).
bool IsTextNumber(std::string_view word);
bool IsTextName(std::string_view word);

// The body of a text file (after its header).
std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size);
// The body of a binary file; doubles when the header gives 64-bit floats.
std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, bool doubles);

// The uncompressed file of a compressed one (header and all): its header with the form
// turned into "txt " or "bin ", then the decoded chunks. Throws ParseError.
std::vector<uint8_t> Decompress(const uint8_t* data, size_t size);

}  // namespace d3dx8::xfile
