/*
 * Builds a Document of data objects from .X data. Parse checks the 16-byte header, unpacks a
 * compressed form and calls itself on the result, picks the lexer and runs the Parser over it.
 * Templates read on the way go into the registry and steer how later objects are read, so a
 * template must come before its first use. Each object's values are packed into one byte buffer in
 * member order, and its children follow. Errors are thrown as ParseError carrying a DXFILEERR_
 * code. Names are indexed once the whole tree stands.
 */
#include "platform/d3dx8/xfile_parse.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/d3dx8/xfile_format.h"

namespace d3dx8::xfile {

namespace {

[[noreturn]] void Fail(const std::string& message, HRESULT result = DXFILEERR_PARSEERROR) {
  throw ParseError(result, message);
}

// Text keywords are names; binary data has tokens for them.
Tok KeywordOf(const Token& token) {
  if (token.kind != Tok::Name) return token.kind;
  static constexpr struct {
    const char* word;
    Tok kind;
  } kWords[] = {{"template", Tok::Template}, {"array", Tok::Array},   {"WORD", Tok::Word},
                {"DWORD", Tok::Dword},       {"FLOAT", Tok::FloatType}, {"DOUBLE", Tok::Double},
                {"CHAR", Tok::Char},         {"UCHAR", Tok::Uchar},   {"BYTE", Tok::Uchar},
                {"SWORD", Tok::Sword},       {"SDWORD", Tok::Sdword}, {"VOID", Tok::Void},
                {"LPSTR", Tok::Lpstr},       {"STRING", Tok::Lpstr},  {"UNICODE", Tok::Unicode},
                {"CSTRING", Tok::Cstring}};
  // The comparison ignores case and applies to names from either lexer, so a name token "dword"
  // counts as the keyword too.
  for (const auto& word : kWords) {
    if (strcasecmp(token.text.c_str(), word.word) == 0) return word.kind;
  }
  return Tok::Name;
}

bool PrimitiveOf(Tok keyword, Primitive* type) {
  switch (keyword) {
    case Tok::Word: *type = Primitive::Word; return true;
    case Tok::Dword: *type = Primitive::Dword; return true;
    case Tok::FloatType: *type = Primitive::Float; return true;
    case Tok::Double: *type = Primitive::Double; return true;
    case Tok::Char: *type = Primitive::Char; return true;
    case Tok::Uchar: *type = Primitive::Uchar; return true;
    case Tok::Sword: *type = Primitive::Sword; return true;
    case Tok::Sdword: *type = Primitive::Sdword; return true;
    case Tok::Lpstr:
    case Tok::Cstring:
    case Tok::Unicode: *type = Primitive::String; return true;
    default: return false;
  }
}

// A product too large for 64 bits sticks at UINT64_MAX: 2^40 times 2^40 gives that maximum and not
// a wrapped 0. A huge array count therefore still fails the length check in ReadMembers.
uint64_t SaturatedProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

uint64_t SaturatedSum(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

// Adds the value's bytes in the machine's own order, with no padding for alignment, so readers of
// the buffer should copy values out and not cast pointers into it.
template <typename T>
void Append(std::vector<uint8_t>& data, T value) {
  const size_t at = data.size();
  data.resize(at + sizeof value);
  std::memcpy(data.data() + at, &value, sizeof value);
}

class Parser {
 public:
  Parser(Lexer& lexer, Registry& templates, Document& document)
      : lexer_(lexer), templates_(templates), document_(document) {}

  void Run() {
    while (lexer_.Peek().kind != Tok::End) {
      const Tok keyword = KeywordOf(lexer_.Peek());
      if (keyword == Tok::Template) {
        ParseTemplate();
      } else if (keyword == Tok::Name) {
        document_.objects.push_back(ParseObject(1));
      } else {
        Fail("expected a template or a data object");
      }
    }
  }

 private:
  // Checks before taking, so on failure the unexpected token is still in the lexer.
  Token Expect(Tok kind, const char* what) {
    if (lexer_.Peek().kind != kind) Fail(std::string("expected ") + what);
    return lexer_.Take();
  }

  void SkipSeparators() {
    while (lexer_.Peek().kind == Tok::Comma || lexer_.Peek().kind == Tok::Semicolon) lexer_.Take();
  }

  // ------------------------------------------------------------------------------------
  // Templates.

  void ParseTemplate() {
    lexer_.Take();
    Template added;
    added.name = Expect(Tok::Name, "a template name").text;
    Expect(Tok::OBrace, "{ after the template name");
    added.id = Expect(Tok::Guid, "the template's GUID").guid;
    while (true) {
      const Tok next = lexer_.Peek().kind;
      if (next == Tok::CBrace) break;
      if (next == Tok::OBracket) {
        ParseRestriction(&added);
        // A restriction can only come last: after it, nothing but the closing brace is accepted.
        break;
      }
      ParseMember(&added);
    }
    Expect(Tok::CBrace, "} at the end of the template");
    // Added only when complete, so a lookup made while its own members are parsed cannot return
    // the half-read template.
    templates_.Add(std::move(added));
  }

  void ParseMember(Template* owner) {
    Member member;
    member.array = KeywordOf(lexer_.Peek()) == Tok::Array;
    if (member.array) lexer_.Take();
    const Token type = lexer_.Take();
    const Tok keyword = KeywordOf(type);
    uint64_t elementValues = 1;
    if (!PrimitiveOf(keyword, &member.primitive)) {
      if (keyword != Tok::Name) Fail("expected a member type in template " + owner->name);
      member.type = templates_.Find(type.text);
      if (!member.type) Fail("template " + owner->name + " names an unknown type " + type.text, DXFILEERR_BADFILE);
      // One more than the deepest member type. The limit bounds how far ReadMembers can recurse
      // through types nested in types.
      owner->depth = std::max(owner->depth, member.type->depth + 1);
      if (owner->depth > kMaxTemplateDepth) Fail("templates nested too deeply");
      elementValues = member.type->minValues;
    }
    member.name = Expect(Tok::Name, "a member name").text;
    uint64_t count = 1;
    bool variable = false;
    while (lexer_.Peek().kind == Tok::OBracket) {
      lexer_.Take();
      member.dimensions.push_back(ParseDimension(*owner));
      Expect(Tok::CBracket, "] after an array dimension");
      if (member.dimensions.back().member >= 0) variable = true;
      count = SaturatedProduct(count, member.dimensions.back().fixed);
    }
    if (member.array && member.dimensions.empty()) Fail("array member " + member.name + " without a dimension");
    // Without this, a large count of elements that consume no input would loop freely, and the
    // length check in ReadMembers relies on each element using some.
    if (!member.dimensions.empty() && elementValues == 0) {
      Fail("array member " + member.name + " of a type that reads no values");
    }
    // From here on the flag follows the dimensions alone, so a member with brackets but no "array"
    // keyword is an array as well.
    member.array = !member.dimensions.empty();
    // The fewest values one instance can take. "DWORD n; array FLOAT v[n]; array FLOAT m[4][4];"
    // gives 1 + 0 + 16 = 17, since v may be empty.
    owner->minValues = SaturatedSum(owner->minValues, variable ? 0 : SaturatedProduct(count, elementValues));
    Expect(Tok::Semicolon, "; after a member");
    owner->members.push_back(std::move(member));
  }

  Dimension ParseDimension(const Template& owner) {
    const Token size = lexer_.Take();
    Dimension dimension;
    if (size.kind == Tok::Integer) {
      if (size.integer < 0 || size.integer > UINT32_MAX) Fail("bad array size");
      dimension.fixed = static_cast<uint32_t>(size.integer);
      return dimension;
    }
    if (size.kind != Tok::Name) Fail("expected an array size");
    for (size_t i = 0; i < owner.members.size(); ++i) {
      const Member& earlier = owner.members[i];
      // Only a plain integer that is not an array will do, because ReadMembers looks the size up
      // among the single values it has recorded. The member being parsed is not in the list yet,
      // so it cannot size itself.
      if (earlier.name == size.text && !earlier.type && earlier.dimensions.empty() && IsInteger(earlier.primitive)) {
        dimension.member = static_cast<int>(i);
        return dimension;
      }
    }
    Fail("array size " + size.text + " names no earlier integer member of " + owner.name);
  }

  void ParseRestriction(Template* owner) {
    lexer_.Take();
    if (lexer_.Peek().kind == Tok::Dot) {
      for (int i = 0; i < 3; ++i) Expect(Tok::Dot, "... in an open template");
      owner->children = Children::Open;
    } else {
      owner->children = Children::Restricted;
      while (true) {
        owner->allowed.push_back(Expect(Tok::Name, "a template name in a restriction").text);
        // A GUID after the name is accepted but dropped; children are matched by name alone.
        if (lexer_.Peek().kind == Tok::Guid) lexer_.Take();
        if (lexer_.Peek().kind != Tok::Comma) break;
        lexer_.Take();
      }
    }
    Expect(Tok::CBracket, "] after the restriction");
  }

  // ------------------------------------------------------------------------------------
  // Data objects.

  std::unique_ptr<Object> ParseObject(int depth) {
    // Limits the recursion between ParseObject and ParseChildren, and with it the depth IndexNames
    // has to walk later.
    if (depth > kMaxObjectDepth) Fail("data objects nested too deeply");
    const Token typeName = lexer_.Take();
    auto object = std::make_unique<Object>();
    object->type = templates_.Find(typeName.text);
    if (!object->type) Fail("data object of an unknown template " + typeName.text, DXFILEERR_BADFILE);
    // The object's name is optional, and so is the GUID just inside its brace.
    if (lexer_.Peek().kind == Tok::Name) object->name = lexer_.Take().text;
    Expect(Tok::OBrace, "{ to open a data object");
    if (lexer_.Peek().kind == Tok::Guid) object->id = lexer_.Take().guid;
    ReadMembers(*object->type, *object, true);
    ParseChildren(*object, depth);
    return object;
  }

  void ParseChildren(Object& object, int depth) {
    while (true) {
      SkipSeparators();
      const Token& next = lexer_.Peek();
      if (next.kind == Tok::CBrace) {
        lexer_.Take();
        return;
      }
      if (next.kind == Tok::OBrace) {
        // The type of a referenced object is not known here, so a restricted template accepts any
        // reference; a closed one still refuses it.
        CheckChildAllowed(*object.type, nullptr);
        lexer_.Take();
        Child child;
        // Only the name is stored, with no lookup, so a reference may name an object that comes
        // later in the file.
        child.reference = Expect(Tok::Name, "a name in a data reference").text;
        if (lexer_.Peek().kind == Tok::Guid) lexer_.Take();
        Expect(Tok::CBrace, "} to close a data reference");
        object.children.push_back(std::move(child));
      } else if (next.kind == Tok::Name) {
        // The check comes first because next refers to the lexer's held token, which ParseObject
        // takes.
        CheckChildAllowed(*object.type, &next.text);
        Child child;
        child.object = ParseObject(depth + 1);
        object.children.push_back(std::move(child));
      } else {
        Fail("expected a child object, a reference or } in " + object.type->name);
      }
    }
  }

  static void CheckChildAllowed(const Template& type, const std::string* childType) {
    if (type.children == Children::Closed) Fail("template " + type.name + " takes no child objects");
    if (type.children == Children::Restricted && childType &&
        std::find(type.allowed.begin(), type.allowed.end(), *childType) == type.allowed.end()) {
      Fail("template " + type.name + " does not take a child of " + *childType);
    }
  }

  void ReadMembers(const Template& type, Object& object, bool topLevel) {
    // Each nested call has its own list, so a dimension's member index refers to the type being
    // read and not to the object around it.
    std::vector<int64_t> values(type.members.size(), 0);
    for (size_t i = 0; i < type.members.size(); ++i) {
      const Member& member = type.members[i];
      // Only the object's own members get offsets; those of nested types just add to the same
      // buffer.
      if (topLevel) object.memberOffsets.push_back(static_cast<uint32_t>(object.data.size()));
      uint64_t count = 1;
      for (const Dimension& dimension : member.dimensions) {
        // For v[n][3] with n read as 4, count becomes 1 * 4 * 3 = 12. A negative size such as -1
        // turns into 4294967295, which the length check refuses for any shorter input.
        const uint64_t size = dimension.member >= 0 ? static_cast<uint32_t>(values[dimension.member]) : dimension.fixed;
        count = SaturatedProduct(count, size);
      }
      // Every element reads at least one value, and every value at least one byte.
      if (count > 1 && count > lexer_.BytesLeft()) {
        Fail("array " + member.name + " is longer than the file", DXFILEERR_BADFILE);
      }
      // A single member has a count of 1; an array sized 0 reads nothing.
      for (uint64_t k = 0; k < count; ++k) {
        const int64_t value = ReadValue(member, object);
        if (member.dimensions.empty()) values[i] = value;
      }
    }
  }

  int64_t ReadValue(const Member& member, Object& object) {
    if (member.type) {
      ReadMembers(*member.type, object, false);
      return 0;
    }
    // Any number of separators is passed over, including none, so the ";;" that closes nested
    // values in text and the bare values of a binary list go the same way.
    SkipSeparators();
    const Token value = lexer_.Take();
    std::vector<uint8_t>& data = object.data;
    switch (member.primitive) {
      case Primitive::String: {
        if (value.kind != Tok::String) Fail("expected a string for " + member.name);
        object.texts.push_back(value.text);
        // The buffer holds a pointer to the text and not its characters, so the string kept in
        // object.texts must stay in place for as long as the buffer is used.
        Append(data, object.texts.back().c_str());
        return 0;
      }
      case Primitive::Float:
      case Primitive::Double: {
        if (value.kind != Tok::Float && value.kind != Tok::Integer) Fail("expected a number for " + member.name);
        if (member.primitive == Primitive::Double) {
          Append(data, value.real);
        } else {
          // Converting a finite double beyond float range is undefined, so 1e39 is refused.
          // Infinities and NaN convert properly and pass.
          if (std::isfinite(value.real) && std::fabs(value.real) > FLT_MAX) Fail("number out of float range");
          Append(data, static_cast<float>(value.real));
        }
        return 0;
      }
      default:
        return AppendInteger(member, value, data);
    }
  }

  // Integers take any value of their width, signed or unsigned, kept as its low bits.
  static int64_t AppendInteger(const Member& member, const Token& value, std::vector<uint8_t>& data) {
    if (value.kind != Tok::Integer) Fail("expected an integer for " + member.name);
    const int bits = static_cast<int>(SizeOf(member.primitive) * 8);
    // The range joins the signed and unsigned ones: 8 bits allow -128 to 255, so -1 is stored as
    // 0xFF and 200 as 0xC8.
    const int64_t low = -(int64_t{1} << (bits - 1));
    const int64_t high = (int64_t{1} << bits) - 1;
    if (value.integer < low || value.integer > high) Fail("integer out of range for " + member.name);
    const uint64_t bitsValue = static_cast<uint64_t>(value.integer);
    switch (bits) {
      case 8: Append(data, static_cast<uint8_t>(bitsValue)); break;
      case 16: Append(data, static_cast<uint16_t>(bitsValue)); break;
      default: Append(data, static_cast<uint32_t>(bitsValue)); break;
    }
    // Returns the value as read, not the stored bits, for ReadMembers to record as a possible
    // array size.
    return value.integer;
  }

  Lexer& lexer_;
  Registry& templates_;
  Document& document_;
};

// Visits a parent before its children. References have no object of their own and are skipped.
void IndexNames(const Object& object, Document& document) {
  if (!object.name.empty()) document.named.emplace(object.name, &object);
  for (const Child& child : object.children) {
    if (child.object) IndexNames(*child.object, document);
  }
}

// Reads 4 bytes without checking, so the caller must have made sure that the whole header is
// there.
bool HeaderField(const uint8_t* data, size_t at, const char* expected) {
  return std::memcmp(data + at, expected, 4) == 0;
}

}  // namespace

std::unique_ptr<Document> Parse(const uint8_t* data, size_t size, std::shared_ptr<Registry> templates) {
  if (!data || size < kHeaderSize || !HeaderField(data, 0, kMagic)) Fail("not .X data", DXFILEERR_BADFILETYPE);
  if (!HeaderField(data, 4, kVersion) && !HeaderField(data, 4, kVersionNewer)) {
    Fail("unknown .X version", DXFILEERR_BADFILEVERSION);
  }
  const bool doubles = HeaderField(data, 12, kFloats64);
  if (!doubles && !HeaderField(data, 12, kFloats32)) Fail("unknown .X float size", DXFILEERR_BADFILEFLOATSIZE);
  if (HeaderField(data, 8, kFormTextZip) || HeaderField(data, 8, kFormBinaryZip)) {
    // Decompress rewrites the form to plain text or binary, so the inner call does not come back
    // here. The unpacked bytes can go when it returns, since the document holds copies of what it
    // read.
    const std::vector<uint8_t> plain = Decompress(data, size);
    return Parse(plain.data(), plain.size(), std::move(templates));
  }
  std::unique_ptr<Lexer> lexer;
  if (HeaderField(data, 8, kFormText)) {
    lexer = MakeTextLexer(data + kHeaderSize, size - kHeaderSize);
  } else if (HeaderField(data, 8, kFormBinary)) {
    lexer = MakeBinaryLexer(data + kHeaderSize, size - kHeaderSize, doubles);
  } else {
    Fail("unknown .X form", DXFILEERR_BADFILECOMPRESSIONTYPE);
  }
  auto document = std::make_unique<Document>();
  // Templates go straight into the caller's registry, and those added before an error stay there.
  Parser(*lexer, *templates, *document).Run();
  for (const auto& object : document->objects) IndexNames(*object, *document);
  // Moved last, because the parser works on the registry until then. The document keeps it alive
  // for its objects, whose types were found in it.
  document->templates = std::move(templates);
  return document;
}

std::shared_ptr<const Registry> StandardTemplates() {
  static const std::shared_ptr<const Registry> standard = [] {
    auto templates = std::make_shared<Registry>();
    // Run only for the templates it leaves in the registry; the returned document is dropped.
    Parse(reinterpret_cast<const uint8_t*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES, templates);
    return templates;
  }();
  return standard;
}

std::unique_ptr<Document> ParseWithStandardTemplates(const uint8_t* data, size_t size) {
  // Each file gets a new registry made from the standard one, so its own templates do not end up
  // in the shared set.
  return Parse(data, size, std::make_shared<Registry>(StandardTemplates()));
}

}  // namespace d3dx8::xfile
