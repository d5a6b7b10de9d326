/*
 * Turns a parsed .X document into text or binary bytes, and packs finished file bytes into the
 * compressed form. Both writers put out the header, then the document's own templates, then its
 * objects in order. DataWalker decodes an object's packed data with the object's template as the
 * map and hands each value to the writer through ValueSink. The text writer answers the element
 * and member ends with separators, while the binary writer ignores them and gathers numbers into
 * lists. Compression works on bytes and not on a document, so XFileBytes has to run first.
 */
#include "XFileWriter.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ByteWriter.h"
#include "platform/d3dx8/xfile_format.h"
#include "platform/d3dx8/xfile_lexer.h"

namespace formats {

namespace {

using d3dx8::xfile::Child;
using d3dx8::xfile::Children;
using d3dx8::xfile::Document;
using d3dx8::xfile::Member;
using d3dx8::xfile::Object;
using d3dx8::xfile::Primitive;
using d3dx8::xfile::Template;
namespace token = d3dx8::xfile::token;

const std::string& CheckedName(const std::string& name) {
  if (!d3dx8::xfile::IsTextName(name)) throw std::invalid_argument("not an .X name: " + name);
  return name;
}

// One value of a packed member, as the writers see it.
struct Value {
  enum class Kind { Integer, Real, Text } kind;
  int64_t integer = 0;
  double real = 0;
  bool single = true;  // a FLOAT rather than a DOUBLE
  // The pointer comes straight out of the object's packed data, so the string it points to has to
  // outlive the walk.
  const char* text = nullptr;
};

// The receiver of a walk over packed data, told where members and array elements begin
// and end so that text can be laid out as .X text is.
class ValueSink {
 public:
  virtual ~ValueSink() = default;
  virtual void OnValue(const Value& value) = 0;
  virtual void OnElementEnd(bool last) = 0;  // after each element of an array
  virtual void OnMemberEnd() = 0;            // after each member (and after its array)
};

// Reads a template's members back from packed data, in order.
class DataWalker {
 public:
  DataWalker(const std::vector<uint8_t>& data, ValueSink& sink) : data_(data), sink_(sink) {}

  // Keeps each scalar by member index, because a later array may take its length from it. With a
  // DWORD holding 3 and then an array sized by it, the second pass reads 3 elements and reports
  // their ends as false, false, true. A nested template gets its own vector, so its dimensions
  // look up its own members.
  void Members(const Template& type) {
    std::vector<int64_t> scalars(type.members.size(), 0);
    for (size_t i = 0; i < type.members.size(); ++i) {
      const Member& member = type.members[i];
      uint64_t count = 1;
      for (const auto& dimension : member.dimensions) {
        // Dimensions multiply into one flat run, so [2][3] reads 6 elements. The member named by a
        // dimension has to come earlier in the template, as its scalar is 0 until read. A count of
        // 0 reads nothing but still ends the member.
        count *= dimension.member >= 0 ? static_cast<uint32_t>(scalars[dimension.member]) : dimension.fixed;
      }
      for (uint64_t k = 0; k < count; ++k) {
        const int64_t value = Element(member);
        if (!member.array) scalars[i] = value;
        if (member.array) sink_.OnElementEnd(k + 1 == count);
      }
      sink_.OnMemberEnd();
    }
  }

 private:
  // A nested template reports its values through the same sink and then returns 0, as only an
  // integer member can serve as an array length.
  int64_t Element(const Member& member) {
    if (member.type) {
      Members(*member.type);
      return 0;
    }
    Value value{Value::Kind::Integer};
    switch (member.primitive) {
      case Primitive::Word: value.integer = Read<uint16_t>(); break;
      case Primitive::Sword: value.integer = Read<int16_t>(); break;
      case Primitive::Dword: value.integer = Read<uint32_t>(); break;
      case Primitive::Sdword: value.integer = Read<int32_t>(); break;
      case Primitive::Char: value.integer = Read<int8_t>(); break;
      case Primitive::Uchar: value.integer = Read<uint8_t>(); break;
      case Primitive::Float:
        value.kind = Value::Kind::Real;
        value.real = Read<float>();
        break;
      case Primitive::Double:
        value.kind = Value::Kind::Real;
        value.single = false;
        value.real = Read<double>();
        break;
      case Primitive::String:
        value.kind = Value::Kind::Text;
        value.text = Read<const char*>();
        break;
    }
    sink_.OnValue(value);
    return value.integer;
  }

  // at_ moves only after the size check and so never passes the end, which keeps the unsigned
  // subtraction from wrapping. memcpy is needed because packed members need not be aligned for
  // their type.
  template <typename T>
  T Read() {
    if (data_.size() - at_ < sizeof(T)) throw std::invalid_argument("object data shorter than its template");
    T value;
    std::memcpy(&value, data_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  const std::vector<uint8_t>& data_;
  ValueSink& sink_;
  size_t at_ = 0;
};

const char* TextTypeName(Primitive type) {
  switch (type) {
    case Primitive::Word: return "WORD";
    case Primitive::Dword: return "DWORD";
    case Primitive::Float: return "FLOAT";
    case Primitive::Double: return "DOUBLE";
    case Primitive::Char: return "CHAR";
    case Primitive::Uchar: return "UCHAR";
    case Primitive::Sword: return "SWORD";
    case Primitive::Sdword: return "SDWORD";
    case Primitive::String: return "STRING";
  }
  return "";
}

uint16_t BinaryTypeToken(Primitive type) {
  switch (type) {
    case Primitive::Word: return token::kWord;
    case Primitive::Dword: return token::kDword;
    case Primitive::Float: return token::kFloat;
    case Primitive::Double: return token::kDouble;
    case Primitive::Char: return token::kChar;
    case Primitive::Uchar: return token::kUchar;
    case Primitive::Sword: return token::kSword;
    case Primitive::Sdword: return token::kSdword;
    case Primitive::String: return token::kLpstr;
  }
  return 0;
}

std::string GuidText(const GUID& id) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id.Data1, id.Data2, id.Data3,
                id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                id.Data4[7]);
  return text;
}

// ---------------------------------------------------------------------------------------
// Text.

class TextWriter final : public ValueSink {
 public:
  std::string Write(const Document& document) {
    out_ = std::string(d3dx8::xfile::kMagic) + d3dx8::xfile::kVersion + d3dx8::xfile::kFormText +
           d3dx8::xfile::kFloats32 + "\n";
    // Templates go first so that a reader knows a type's members before it meets an object of that
    // type.
    for (const Template& type : document.templates->Own()) WriteTemplate(type);
    for (const auto& object : document.objects) WriteObject(*object, 0);
    return out_;
  }

  void OnValue(const Value& value) override {
    char text[32];
    switch (value.kind) {
      case Value::Kind::Integer:
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value.integer));
        out_ += text;
        break;
      case Value::Kind::Real:
        out_ += RealText(value);
        break;
      case Value::Kind::Text:
        // The string is put between quotes with no escaping, so an inner quote would end it early.
        if (std::strchr(value.text, '"')) throw std::invalid_argument("a string with a double quote in .X text");
        out_ += '"';
        out_ += value.text;
        out_ += '"';
        break;
    }
  }
  // The shortest of nine or seventeen digits that reads back to the same value.
  static std::string RealText(const Value& value) {
    if (!std::isfinite(value.real)) throw std::invalid_argument("a number that is not finite in .X text");
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value.real);
    const double back = std::strtod(text, nullptr);
    // A FLOAT is compared after narrowing: 0.1f prints as 0.100000001, which differs from it as a
    // double but gives the same float. A DOUBLE has to match exactly, so 0.1 passes with nine
    // digits while one third needs seventeen.
    const bool exact = value.single ? static_cast<float>(back) == static_cast<float>(value.real) : back == value.real;
    if (!exact) std::snprintf(text, sizeof text, "%.17g", value.real);
    return text;
  }

  void OnElementEnd(bool last) override {
    // Commas part the elements and OnMemberEnd closes each member, so an array of two three-float
    // vectors comes out as 1;2;3;,4;5;6;; where the last semicolon closes the array itself.
    if (!last) out_ += ',';
  }
  void OnMemberEnd() override { out_ += ';'; }

 private:
  void WriteTemplate(const Template& type) {
    out_ += "template " + CheckedName(type.name) + " {\n <" + GuidText(type.id) + ">\n";
    for (const Member& member : type.members) {
      out_ += member.array ? " array " : " ";
      out_ += member.type ? member.type->name : TextTypeName(member.primitive);
      out_ += " " + CheckedName(member.name);
      for (const auto& dimension : member.dimensions) {
        out_ += "[" + (dimension.member >= 0 ? type.members[dimension.member].name : std::to_string(dimension.fixed)) + "]";
      }
      out_ += ";\n";
    }
    if (type.children == Children::Open) out_ += " [...]\n";
    if (type.children == Children::Restricted) {
      out_ += " [";
      for (size_t i = 0; i < type.allowed.size(); ++i) out_ += (i ? ", " : "") + CheckedName(type.allowed[i]);
      out_ += "]\n";
    }
    out_ += "}\n\n";
  }

  void WriteObject(const Object& object, int depth) {
    const std::string indent(static_cast<size_t>(depth), ' ');
    out_ += indent + CheckedName(object.type->name);
    if (!object.name.empty()) out_ += " " + CheckedName(object.name);
    out_ += " {\n";
    if (object.id) out_ += indent + " <" + GuidText(*object.id) + ">\n";
    if (!object.type->members.empty()) {
      out_ += indent + " ";
      // A new walker starts at offset 0 of this object's data, and its sink calls append to out_
      // right here, after the indent.
      DataWalker(object.data, *this).Members(*object.type);
      out_ += "\n";
    }
    for (const Child& child : object.children) {
      if (child.object) {
        WriteObject(*child.object, depth + 1);
      } else {
        out_ += indent + " { " + CheckedName(child.reference) + " }\n";
      }
    }
    out_ += indent + "}\n";
  }

  std::string out_;
};

// ---------------------------------------------------------------------------------------
// Binary.

class BinaryWriter final : public ValueSink {
 public:
  // out_ is appended to and not cleared, so each document needs a fresh BinaryWriter, as
  // XFileBytes makes.
  std::vector<uint8_t> Write(const Document& document) {
    out_.Text(d3dx8::xfile::kMagic).Text(d3dx8::xfile::kVersion).Text(d3dx8::xfile::kFormBinary);
    out_.Text(d3dx8::xfile::kFloats32);
    for (const Template& type : document.templates->Own()) WriteTemplate(type);
    for (const auto& object : document.objects) WriteObject(*object);
    return out_.bytes();
  }

  // Runs of integers and of floats become one list token each.
  void OnValue(const Value& value) override {
    if (value.kind == Value::Kind::Text) {
      // Pending numbers go out before the string, or they would land after it and break the member
      // order.
      Flush();
      Name(token::kString, value.text);
      out_.U32(token::kSemicolon);
      return;
    }
    const bool real = value.kind == Value::Kind::Real;
    // A list holds one kind of number, so a change of kind closes it: a DWORD 2 followed by four
    // floats becomes an integer list of 1 and a float list of 4. Member and element ends do not
    // close it.
    if (!list_.empty() && listReal_ != real) Flush();
    listReal_ = real;
    if (real) {
      // Only finite values are held to the range, since infinities and NaN have 32-bit forms. The
      // test comes before the cast because converting a finite double outside the range of float
      // is undefined.
      if (std::isfinite(value.real) && std::fabs(value.real) > FLT_MAX) {
        throw std::invalid_argument("a number past the 32-bit floats of binary .X");
      }
      list_.push_back(std::bit_cast<uint32_t>(static_cast<float>(value.real)));
    } else {
      list_.push_back(static_cast<uint32_t>(value.integer));
    }
  }
  void OnElementEnd(bool) override {}
  void OnMemberEnd() override {}

 private:
  // An empty list writes nothing, so callers need not check first. Three pending floats give the
  // list token, the count 3 and three 32-bit words.
  void Flush() {
    if (list_.empty()) return;
    out_.U16(listReal_ ? token::kFloatList : token::kIntegerList).U32(static_cast<uint32_t>(list_.size()));
    for (uint32_t value : list_) out_.U32(value);
    list_.clear();
  }

  void Name(uint16_t code, const std::string& text) {
    out_.U16(code).U32(static_cast<uint32_t>(text.size())).Text(text);
  }

  void Guid(const GUID& id) {
    out_.U16(token::kGuid).U32(id.Data1).U16(id.Data2).U16(id.Data3);
    for (uint8_t byte : id.Data4) out_.U8(byte);
  }

  void WriteTemplate(const Template& type) {
    out_.U16(token::kTemplate);
    Name(token::kName, CheckedName(type.name));
    out_.U16(token::kOBrace);
    Guid(type.id);
    for (const Member& member : type.members) {
      if (member.array) out_.U16(token::kArray);
      if (member.type) {
        Name(token::kName, member.type->name);
      } else {
        out_.U16(BinaryTypeToken(member.primitive));
      }
      Name(token::kName, CheckedName(member.name));
      for (const auto& dimension : member.dimensions) {
        out_.U16(token::kOBracket);
        if (dimension.member >= 0) {
          Name(token::kName, type.members[dimension.member].name);
        } else {
          out_.U16(token::kInteger).U32(dimension.fixed);
        }
        out_.U16(token::kCBracket);
      }
      out_.U16(token::kSemicolon);
    }
    // Open becomes three dot tokens in brackets, Restricted the allowed names with commas between
    // them, and Closed nothing at all.
    if (type.children != Children::Closed) {
      out_.U16(token::kOBracket);
      if (type.children == Children::Open) {
        for (int i = 0; i < 3; ++i) out_.U16(token::kDot);
      }
      for (size_t i = 0; i < type.allowed.size(); ++i) {
        if (i) out_.U16(token::kComma);
        Name(token::kName, CheckedName(type.allowed[i]));
      }
      out_.U16(token::kCBracket);
    }
    out_.U16(token::kCBrace);
  }

  void WriteObject(const Object& object) {
    Name(token::kName, CheckedName(object.type->name));
    if (!object.name.empty()) Name(token::kName, CheckedName(object.name));
    out_.U16(token::kOBrace);
    if (object.id) Guid(*object.id);
    DataWalker(object.data, *this).Members(*object.type);
    // Numbers still pending belong to this object, so they go out before its children and closing
    // brace; otherwise they would run on into a child's list. This also leaves list_ empty for the
    // next object.
    Flush();
    for (const Child& child : object.children) {
      if (child.object) {
        WriteObject(*child.object);
      } else {
        out_.U16(token::kOBrace);
        Name(token::kName, CheckedName(child.reference));
        out_.U16(token::kCBrace);
      }
    }
    out_.U16(token::kCBrace);
  }

  ByteWriter out_;
  std::vector<uint32_t> list_;
  bool listReal_ = false;
};

// Negative window bits give a raw deflate stream, with no zlib header or checksum. The dictionary
// is the plain data just before the chunk, so matches can reach back into it, and a reader needs
// the same data to inflate.
std::vector<uint8_t> DeflateChunk(const uint8_t* data, size_t size, const uint8_t* dictionary, size_t dictionarySize) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot start deflating");
  }
  if (dictionarySize > 0) deflateSetDictionary(&stream, dictionary, static_cast<uInt>(dictionarySize));
  // deflateBound is asked after deflateInit2 so that it knows the stream's settings; a buffer of
  // that size lets a single Z_FINISH call complete the chunk.
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(size)));
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  // Checked only after deflateEnd, so that a failure still frees the stream's memory.
  if (result != Z_STREAM_END) throw std::runtime_error("cannot deflate a chunk");
  return packed;
}

}  // namespace

std::vector<uint8_t> XFileBytes(const Document& document, XForm form) {
  if (form == XForm::Binary) return BinaryWriter().Write(document);
  const std::string text = TextWriter().Write(document);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> CompressedXFile(const std::vector<uint8_t>& file) {
  using namespace d3dx8::xfile;
  if (file.size() < kHeaderSize) throw std::invalid_argument("not an .X file");
  const bool text = std::memcmp(file.data() + 8, kFormText, 4) == 0;
  ByteWriter out;
  out.Bytes({file.begin(), file.begin() + 8}).Text(text ? kFormTextZip : kFormBinaryZip);
  // The rest of the header is kept as it was, and the stored total is the unpacked size with the
  // header counted in.
  out.Bytes({file.begin() + 12, file.begin() + kHeaderSize}).U32(static_cast<uint32_t>(file.size()));
  for (size_t at = kHeaderSize; at < file.size(); at += kChunkLimit) {
    const size_t size = std::min(kChunkLimit, file.size() - at);
    // The header is never part of the dictionary: the first chunk starts at kHeaderSize and gets 0
    // bytes. Each later chunk gets exactly the one before it, as only the last can be short.
    const size_t dictionary = std::min(kChunkLimit, at - kHeaderSize);
    const std::vector<uint8_t> packed = DeflateChunk(file.data() + at, size, file.data() + at - dictionary, dictionary);
    // The stored packed size counts the 2 bytes of signature too, so 100 deflated bytes are
    // recorded as 102.
    out.U16(static_cast<uint16_t>(size)).U16(static_cast<uint16_t>(packed.size() + 2)).Text(kChunkSignature);
    out.Bytes(packed);
  }
  return out.bytes();
}

}  // namespace formats
