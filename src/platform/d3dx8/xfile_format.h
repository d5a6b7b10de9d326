// The numbers of the .X file layout, shared by the parser and the format writers: the
// 16-byte header, the binary token codes and the compressed form's chunks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx8::xfile {

// "xof " + version + form + float size, four characters each.
constexpr char kMagic[] = "xof ";
constexpr char kVersion[] = "0302";
constexpr char kVersionNewer[] = "0303";
constexpr char kFormText[] = "txt ";
constexpr char kFormBinary[] = "bin ";
constexpr char kFormTextZip[] = "tzip";
constexpr char kFormBinaryZip[] = "bzip";
constexpr char kFloats32[] = "0032";
constexpr char kFloats64[] = "0064";
constexpr size_t kHeaderSize = 16;

// Compressed forms: after the header, the 32-bit size of the whole uncompressed file (header
// included), then chunks of a 16-bit uncompressed size, a 16-bit compressed size (counting
// the signature) and the signature "CK" followed by raw deflate data, each chunk decoded with
// the output of the chunks before it as the dictionary.
constexpr size_t kChunkLimit = 32768;
constexpr char kChunkSignature[] = "CK";

// Binary tokens: 16-bit codes, little-endian. A name carries a 32-bit length and its bytes;
// a string the same, then its terminator, the ";" or "," code as a 32-bit value. An integer
// carries a 32-bit value, a GUID its 16 bytes, the lists a 32-bit count and that many 32-bit
// integers, or floats of the header's float size.
namespace token {
constexpr uint16_t kName = 1;
constexpr uint16_t kString = 2;
constexpr uint16_t kInteger = 3;
constexpr uint16_t kGuid = 5;
constexpr uint16_t kIntegerList = 6;
constexpr uint16_t kFloatList = 7;
constexpr uint16_t kOBrace = 10;
constexpr uint16_t kCBrace = 11;
constexpr uint16_t kOParen = 12;
constexpr uint16_t kCParen = 13;
constexpr uint16_t kOBracket = 14;
constexpr uint16_t kCBracket = 15;
constexpr uint16_t kOAngle = 16;
constexpr uint16_t kCAngle = 17;
constexpr uint16_t kDot = 18;
constexpr uint16_t kComma = 19;
constexpr uint16_t kSemicolon = 20;
constexpr uint16_t kTemplate = 31;
constexpr uint16_t kWord = 40;
constexpr uint16_t kDword = 41;
constexpr uint16_t kFloat = 42;
constexpr uint16_t kDouble = 43;
constexpr uint16_t kChar = 44;
constexpr uint16_t kUchar = 45;
constexpr uint16_t kSword = 46;
constexpr uint16_t kSdword = 47;
constexpr uint16_t kVoid = 48;
constexpr uint16_t kLpstr = 49;
constexpr uint16_t kUnicode = 50;
constexpr uint16_t kCstring = 51;
constexpr uint16_t kArray = 52;
}  // namespace token

}  // namespace d3dx8::xfile
