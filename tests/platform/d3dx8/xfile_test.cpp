// The .X parser through the DirectX file interface, and the writer's forms read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/XFileWriter.h"
#include "platform/d3dx8/dxfile.h"
#include "platform/d3dx8/xfile_format.h"
#include "platform/d3dx8/xfile_lexer.h"
#include "platform/d3dx8/xfile_parse.h"
#include "xfile_samples.h"

namespace {

using d3dx8::xfile::Document;
using d3dx8::xfile::ParseWithStandardTemplates;
using formats::CompressedXFile;
using formats::XFileBytes;
using formats::XForm;

// Callers use the returned document without checking it, so this is for well-formed input.
// Malformed input goes through Enumeration, which keeps the error code.
std::unique_ptr<Document> Parsed(const std::vector<uint8_t>& bytes) {
  return ParseWithStandardTemplates(bytes.data(), bytes.size());
}

// The tree as text: two trees are the same when these are.
std::string TreeText(const std::vector<uint8_t>& bytes) {
  // Writing the parsed tree out again in one fixed form removes differences of layout and
  // encoding, so inputs can be compared whatever form they came in.
  const std::vector<uint8_t> text = XFileBytes(*Parsed(bytes), XForm::Text);
  return {text.begin(), text.end()};
}

// Each sample is parsed from text, from binary, and from the compressed form of both, and all four
// must give one tree.
TEST(XFileForms, TextBinaryAndCompressedFormsGiveTheSameTree) {
  for (const std::string& sample : {xfile_samples::SkinnedText(), xfile_samples::CubeText(),
                                    xfile_samples::GridText(60, 60)}) {
    const std::vector<uint8_t> text = xfile_samples::Bytes(sample);
    const std::string tree = TreeText(text);
    const std::vector<uint8_t> binary = XFileBytes(*Parsed(text), XForm::Binary);
    // The header is "xof ", a four-digit version, then the form at byte 8. Without this check a
    // writer that ignored the requested form would still pass the comparison below.
    ASSERT_EQ(std::memcmp(binary.data() + 8, "bin ", 4), 0);
    EXPECT_EQ(TreeText(binary), tree);
    // The grid's text spans several compressed chunks, each decoded against the last.
    EXPECT_EQ(TreeText(CompressedXFile(text)), tree);
    EXPECT_EQ(TreeText(CompressedXFile(binary)), tree);
  }
  // Guards the sample rather than the parser: if the grid shrank or the chunk limit grew, the loop
  // above would no longer cover data that spans several chunks.
  EXPECT_GT(xfile_samples::GridText(60, 60).size(), 3 * d3dx8::xfile::kChunkLimit);
}

TEST(XFileForms, BinaryStringsReadAsTheirTextForm) {
  const std::string h = xfile_samples::kHeader;
  const std::string triangle = "Mesh Tri { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
  // These texts are written by hand to match the binary samples member by member. The binary lists
  // carry no separators, so the parser has to split them by template: the integers 1, 2 of the
  // second SkinWeights are its count and its one index, and its 17 floats are one weight and a 4 x
  // 4 matrix.
  const std::string textured =
      h + triangle +
      "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { \"chalk.bmp\"; } } } }";
  const std::string skinned = h + triangle +
                              "XSkinMeshHeader { 2; 2; 2; }\n"
                              "SkinWeights { \"Root\"; 2; 0,1; 1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                              "SkinWeights { \"Tip\"; 1; 2; 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; } }";
  EXPECT_EQ(TreeText(xfile_samples::TexturedTriangleBinary()), TreeText(xfile_samples::Bytes(textured)));
  EXPECT_EQ(TreeText(xfile_samples::SkinnedTriangleBinary()), TreeText(xfile_samples::Bytes(skinned)));
  // Our writer lays strings out the same way.
  const std::vector<uint8_t> written = XFileBytes(*Parsed(xfile_samples::TexturedTriangleBinary()), XForm::Binary);
  // Comparing bytes is stricter than comparing trees: it also pins how values are grouped into
  // lists and which terminator follows a string.
  EXPECT_EQ(written, xfile_samples::TexturedTriangleBinary());
}

TEST(XFileForms, FileTemplatesAreWrittenAgainAndDoublesKeepTheirValue) {
  // The template ends in [...], which lets a Pair hold another Pair. The inner one gives its SWORD
  // and CHAR as 65535 and 255, so the unsigned spelling of a signed value must be accepted too.
  // 1e-300 is far below the range of a float and would be lost if doubles passed through one.
  const std::string text = std::string(xfile_samples::kHeader) +
                           "template Pair { <11111111-2222-3333-4444-555555555555> SWORD a; array DOUBLE b[2]; "
                           "CHAR c; [...] }\n"
                           "Pair P { -3; 0.1, 1e-300; -7; Pair { 65535; 2.5, 3; 255; } }\n";
  const std::vector<uint8_t> bytes = xfile_samples::Bytes(text);
  const auto document = Parsed(bytes);
  // Own() counts just the template declared in the file, not the standard ones that were also
  // available to the parse.
  ASSERT_EQ(document->templates->Own().size(), 1u);
  const std::vector<uint8_t>& data = document->objects[0]->data;
  // Members are packed without padding: 2 bytes for a, 16 for the two doubles and 1 for c. The
  // nested Pair is a child and adds nothing here.
  ASSERT_EQ(data.size(), 19u);
  int16_t a;
  double b;
  // The first double starts at offset 2, which is not aligned for it, so the values are copied out
  // instead of read through a cast pointer.
  std::memcpy(&a, data.data(), 2);
  std::memcpy(&b, data.data() + 2, 8);
  EXPECT_EQ(a, -3);
  EXPECT_EQ(b, 0.1);
  EXPECT_EQ(static_cast<int8_t>(data[18]), -7);
  // The written text is parsed again with only the standard templates at hand, so this works only
  // if the writer repeats the declaration of Pair.
  EXPECT_EQ(TreeText(XFileBytes(*document, XForm::Text)), TreeText(bytes));
}

// The DirectX file interface over one parsed file.
struct Enumeration {
  // Creates the file object, registers the standard templates unless told not to, and then opens
  // the text from memory. The order matters, since data is parsed against the templates registered
  // by then. Only the result of the last step is kept for the test to judge; the earlier steps are
  // expected to succeed.
  explicit Enumeration(const std::string& text, bool standard = true) : bytes(xfile_samples::Bytes(text)) {
    EXPECT_EQ(DirectXFileCreate(&file), DXFILE_OK);
    if (standard) {
      EXPECT_EQ(file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES), DXFILE_OK);
    }
    DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
    result = file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects);
  }
  ~Enumeration() {
    // objects stays null when the data was refused, as in the malformed cases, while file is
    // needed by every path.
    if (objects) objects->Release();
    file->Release();
  }
  // The load structure holds a bare pointer into this vector, so it is a member and lives as long
  // as the interfaces.
  std::vector<uint8_t> bytes;
  IDirectXFile* file = nullptr;
  IDirectXFileEnumObject* objects = nullptr;
  HRESULT result = E_FAIL;
};

// Reads a name in the usual two calls, first for the length and then for the text, and checks on
// the way that a short buffer is refused. The length includes the terminating null, and 0 means
// the object has no name.
std::string NameOf(IDirectXFileObject* object) {
  DWORD length = 0;
  EXPECT_EQ(object->GetName(nullptr, &length), DXFILE_OK);
  if (length == 0) return {};
  std::string name(length, '?');
  // A separate variable keeps the true length untouched by the failing call. It cannot wrap below
  // zero, because a length of 0 has already returned.
  DWORD tooShort = length - 1;
  EXPECT_EQ(object->GetName(name.data(), &tooShort), DXFILEERR_BADVALUE);
  EXPECT_EQ(object->GetName(name.data(), &length), DXFILE_OK);
  // Drops the terminating null that GetName wrote, which would otherwise count as a character and
  // spoil comparisons.
  name.pop_back();
  return name;
}

TEST(DirectXFile, EnumeratesObjectsChildrenAndReferencesInFileOrder) {
  Enumeration enumeration(xfile_samples::SkinnedText());
  ASSERT_EQ(enumeration.result, DXFILE_OK);
  std::vector<std::string> names;
  IDirectXFileData* animationSet = nullptr;
  // Each object handed out carries a reference for the caller. All are released at once except the
  // animation set, which is kept for the steps below and released at the end.
  for (IDirectXFileData* object = nullptr; enumeration.objects->GetNextDataObject(&object) == DXFILE_OK;) {
    names.push_back(NameOf(object));
    if (names.back() == "Bend") {
      animationSet = object;
    } else {
      object->Release();
    }
  }
  // Only top-level objects are enumerated: Upper is nested in Lower and must not appear.
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "Lower", "Bend"}));
  ASSERT_NE(animationSet, nullptr);
  const GUID* type = nullptr;
  ASSERT_EQ(animationSet->GetType(&type), DXFILE_OK);
  EXPECT_EQ(*type, TID_D3DRMAnimationSet);

  IDirectXFileObject* child = nullptr;
  ASSERT_EQ(animationSet->GetNextObject(&child), DXFILE_OK);
  IDirectXFileData* animation = nullptr;
  // Children arrive as the base interface, and the query tells what they are: data, or a reference
  // to data. It adds its own reference, so the base pointer can be released straight after.
  ASSERT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&animation)), S_OK);
  child->Release();
  IDirectXFileObject* first = nullptr;
  ASSERT_EQ(animation->GetNextObject(&first), DXFILE_OK);
  // Starts as a non-null value so that the null check shows the failed query cleared it.
  void* wrong = &wrong;
  EXPECT_EQ(first->QueryInterface(IID_IDirectXFileData, &wrong), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
  IDirectXFileDataReference* reference = nullptr;
  ASSERT_EQ(first->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&reference)), S_OK);
  first->Release();
  // A reference reports the name of the object it points to, since it has none of its own in the
  // file.
  EXPECT_EQ(NameOf(reference), "Upper");
  IDirectXFileData* upper = nullptr;
  ASSERT_EQ(reference->Resolve(&upper), DXFILE_OK);
  reference->Release();
  ASSERT_EQ(upper->GetType(&type), DXFILE_OK);
  EXPECT_EQ(*type, TID_D3DRMFrame);
  // The resolved frame is the one nested in Lower; its transform is its only child.
  IDirectXFileObject* transform = nullptr;
  ASSERT_EQ(upper->GetNextObject(&transform), DXFILE_OK);
  // Running out of children has its own code, which is how a caller tells the end of the list from
  // a failure.
  EXPECT_EQ(upper->GetNextObject(&child), DXFILEERR_NOMOREOBJECTS);
  IDirectXFileData* matrix = nullptr;
  ASSERT_EQ(transform->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&matrix)), S_OK);
  transform->Release();
  DWORD size = 0;
  void* data = nullptr;
  ASSERT_EQ(matrix->GetData(nullptr, &size, &data), DXFILE_OK);
  // The matrix is 16 floats of 4 bytes. Rows come first, so index 13 is row 3, column 1: the y
  // translation of 2 that sets Upper above Lower.
  ASSERT_EQ(size, 64u);
  EXPECT_EQ(static_cast<float*>(data)[13], 2.0f);
  // A member can be asked for by its template name; the null above asked for the whole data
  // instead.
  EXPECT_EQ(matrix->GetData("frameMatrix", &size, &data), DXFILE_OK);
  EXPECT_EQ(matrix->GetData("nothing", &size, &data), DXFILEERR_NOTFOUND);
  matrix->Release();
  upper->Release();
  animation->Release();
  animationSet->Release();
}

TEST(DirectXFile, MemberDataStartsWhereEachMemberStarts) {
  Enumeration enumeration(xfile_samples::SquareText(false, true, false));
  IDirectXFileData* mesh = nullptr;
  ASSERT_EQ(enumeration.objects->GetNextDataObject(&mesh), DXFILE_OK);
  DWORD size = 0;
  void* data = nullptr;
  // nFaces follows the vertex array, whose length depends on the data: 4 bytes of count and 4
  // vertices of 12 bytes put it at offset 52. A fixed offset per member would not find it.
  ASSERT_EQ(mesh->GetData("nFaces", &size, &data), DXFILE_OK);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(*static_cast<DWORD*>(data), 1u);
  ASSERT_EQ(mesh->GetData("faces", &size, &data), DXFILE_OK);
  // The one face is a count and four indices, 5 x 4 bytes. The texture coordinates are a child
  // object and do not count.
  EXPECT_EQ(size, 20u);
  mesh->Release();
}

TEST(DirectXFile, DataNeedsItsTemplatesAndBrokenReferencesFailToResolve) {
  // The same cube text is valid once the standard templates are registered, so the failure comes
  // from their absence alone.
  EXPECT_EQ(Enumeration(xfile_samples::CubeText(), false).result, DXFILEERR_BADFILE);
  // An unknown name does not fail the load. The reference is kept as a child, and the error
  // appears only when it is resolved.
  Enumeration dangling(std::string(xfile_samples::kHeader) + "Frame F { { Nowhere } }");
  ASSERT_EQ(dangling.result, DXFILE_OK);
  IDirectXFileData* frame = nullptr;
  IDirectXFileObject* child = nullptr;
  ASSERT_EQ(dangling.objects->GetNextDataObject(&frame), DXFILE_OK);
  ASSERT_EQ(frame->GetNextObject(&child), DXFILE_OK);
  IDirectXFileDataReference* reference = nullptr;
  ASSERT_EQ(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&reference)), S_OK);
  IDirectXFileData* target = nullptr;
  EXPECT_EQ(reference->Resolve(&target), DXFILEERR_BADDATAREFERENCE);
  EXPECT_EQ(target, nullptr);
  reference->Release();
  child->Release();
  frame->Release();
}

TEST(DirectXFile, NamesMayBeginWithDigitsAndWordsOfDigitsStayNumbers) {
  // The names begin with digits in three places: after a template name, after Frame, and inside a
  // reference. The matrix beside them uses number spellings with an exponent, without a leading
  // digit and with a trailing point.
  const std::string text = std::string(xfile_samples::kHeader) +
                           "Mesh 0_mShape { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"
                           "Frame 3DSMesh_0 { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2e1,-.5,+3.,1;; }\n"
                           "  { 0_mShape } }\n";
  const std::vector<uint8_t> bytes = xfile_samples::Bytes(text);
  const auto document = Parsed(bytes);
  ASSERT_EQ(document->objects.size(), 2u);
  EXPECT_EQ(document->objects[0]->name, "0_mShape");
  uint32_t vertices;
  std::memcpy(&vertices, document->objects[0]->data.data(), 4);
  EXPECT_EQ(vertices, 3u);
  const auto& frame = *document->objects[1];
  EXPECT_EQ(frame.name, "3DSMesh_0");
  ASSERT_EQ(frame.children.size(), 2u);
  float translation[3];
  // The translation is the fourth row of the matrix, floats 12 to 14, hence the offset of 12 x 4
  // bytes.
  std::memcpy(translation, frame.children[0].object->data.data() + 12 * 4, sizeof translation);
  EXPECT_EQ(translation[0], 20.0f);
  EXPECT_EQ(translation[1], -0.5f);
  EXPECT_EQ(translation[2], 3.0f);
  // A child holds either an object or the name of one; here the braces around a bare name give the
  // second kind.
  EXPECT_EQ(frame.children[1].reference, "0_mShape");
  EXPECT_EQ(document->named.count("0_mShape"), 1u);
  // Both forms write such names and read them back.
  EXPECT_EQ(TreeText(XFileBytes(*document, XForm::Text)), TreeText(bytes));
  EXPECT_EQ(TreeText(XFileBytes(*document, XForm::Binary)), TreeText(bytes));
}

TEST(DirectXFile, AWordIsANumberOnlyWhenAllOfItIsOne) {
  using d3dx8::xfile::IsTextName;
  using d3dx8::xfile::IsTextNumber;
  // A sign, a missing digit on one side of the point and an exponent are all allowed, and none of
  // these may pass as a name.
  for (const char* number : {"0", "42", "-7", "+7", "1.5", "1.", ".5", "-.5", "1e5", "2.5E-3"}) {
    EXPECT_TRUE(IsTextNumber(number)) << number;
    EXPECT_FALSE(IsTextName(number)) << number;
  }
  // A word that starts like a number but does not finish as one is a name: "1e" lacks its exponent
  // digits and "1.2.3" has a point too many.
  for (const char* name : {"3DSMesh_0", "0_mShape", "1e", "12a", "1.2.3", "x-1", "_"}) {
    EXPECT_FALSE(IsTextNumber(name)) << name;
    EXPECT_TRUE(IsTextName(name)) << name;
  }
  // These fail both ways. A name may not start with a sign or a point, nor contain a plus, so
  // "1e+" is no name although "1e" is.
  for (const char* neither : {"", "-", ".", "-x", ".5x", "1e+", "a+b"}) {
    EXPECT_FALSE(IsTextNumber(neither)) << neither;
    EXPECT_FALSE(IsTextName(neither)) << neither;
  }
}

std::string Binary(std::initializer_list<uint16_t> tokens) {
  std::string bytes = "xof 0302bin 0032";
  // Tokens are stored low byte first, and 32-bit lengths are passed as two values, low half first.
  for (uint16_t token : tokens) bytes += {static_cast<char>(token & 0xFF), static_cast<char>(token >> 8)};
  return bytes;
}

// A texture name in binary whose string ends with `terminator`, less its last `cut` bytes.
std::string BinaryString(uint32_t terminator, size_t cut) {
  xfile_samples::BinaryTokens x;
  const std::vector<uint8_t>& bytes = x.Open("TextureFilename").String("a", terminator).Close().bytes();
  // The fixed 2 removes the closing brace token, so cut counts back from the end of the string's
  // terminator. A cut of 4 removes exactly that 32-bit terminator.
  return {bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut + 2)};
}

TEST(DirectXFile, MalformedDataFailsCleanly) {
  const std::string h = xfile_samples::kHeader;
  std::string deep = h;
  for (int i = 0; i < 200; ++i) deep += "Frame { ";
  // Header faults each have their own code; faults in the body give BADFILE or PARSEERROR. Several
  // values sit just past a limit: 70000 exceeds a WORD's 65535, 1e39 exceeds a float's 3.4e38, and
  // a count of -1 becomes 4294967295 as a DWORD. The binary Header case spells its name in three
  // tokens, two letters each, then promises 1000 integers and supplies none. The compressed cases
  // contain zero bytes, so their lengths, 20 and 30, are given explicitly; otherwise the string
  // would stop at the first zero.
  const struct {
    const char* what;
    std::string text;
    HRESULT result;
  } kCases[] = {
      {"empty", "", DXFILEERR_BADFILETYPE},
      {"not xof", "xyz 0302txt 0032", DXFILEERR_BADFILETYPE},
      {"old version", "xof 0102txt 0032", DXFILEERR_BADFILEVERSION},
      {"float size", "xof 0302txt 0016", DXFILEERR_BADFILEFLOATSIZE},
      {"unknown form", "xof 0302abc 0032", DXFILEERR_BADFILECOMPRESSIONTYPE},
      {"truncated object", h + "Mesh M { 3; 1;2;", DXFILEERR_PARSEERROR},
      {"unknown template", h + "Gadget { 1; }", DXFILEERR_BADFILE},
      {"array past the end", h + "Mesh { 4000000000; 1;2;3; }", DXFILEERR_BADFILE},
      {"minus one count", h + "MeshFace { -1; 0; }", DXFILEERR_BADFILE},
      {"word out of range", h + "Header { 70000; 0; 0; }", DXFILEERR_PARSEERROR},
      {"float for an integer", h + "Header { 1.5; 0; 0; }", DXFILEERR_PARSEERROR},
      {"number for a string", h + "TextureFilename { 3; }", DXFILEERR_PARSEERROR},
      {"float out of range", h + "Vector { 1e39; 0; 0; }", DXFILEERR_PARSEERROR},
      {"child of a closed template", h + "Vector { 1;2;3; Vector { 1;2;3; } }", DXFILEERR_PARSEERROR},
      {"child a restriction refuses", h + "AnimationSet { Frame { } }", DXFILEERR_PARSEERROR},
      {"unterminated string", h + "TextureFilename { \"open", DXFILEERR_PARSEERROR},
      {"a word neither number nor name", h + "Vector { 1;2;-3x; }", DXFILEERR_PARSEERROR},
      {"a number for a name", h + "Frame 12 { }", DXFILEERR_PARSEERROR},
      {"bad GUID", h + "template T { <1234> DWORD a; }", DXFILEERR_PARSEERROR},
      {"array of a type that reads nothing",
       h + "template E { <11111111-2222-3333-4444-555555555555> } "
           "template A { <11111111-2222-3333-4444-555555555556> DWORD n; array E e[n]; }",
       DXFILEERR_PARSEERROR},
      {"dimension naming no member", h + "template T { <11111111-2222-3333-4444-555555555555> array DWORD a[n]; }",
       DXFILEERR_PARSEERROR},
      {"objects nested too deeply", deep, DXFILEERR_PARSEERROR},
      {"binary list past the end", Binary({1, 6, 0, 'H' | 'e' << 8, 'a' | 'd' << 8, 'e' | 'r' << 8, 10, 6, 1000, 0}),
       DXFILEERR_PARSEERROR},
      {"unknown binary token", Binary({99}), DXFILEERR_PARSEERROR},
      {"binary name past the end", Binary({1, 0xFFFF, 0xFFFF}), DXFILEERR_PARSEERROR},
      {"binary string cut before its terminator", BinaryString(xfile_samples::BinaryTokens::kSemicolon, 4),
       DXFILEERR_PARSEERROR},
      {"binary string ended by another token", BinaryString(xfile_samples::BinaryTokens::kCBrace, 0),
       DXFILEERR_PARSEERROR},
      {"compressed without chunks", std::string("xof 0302tzip0032\x40\0\0\0", 20), DXFILEERR_BADFILE},
      {"compressed chunk of garbage", std::string("xof 0302tzip0032\x40\0\0\0\x30\0\x06\0CKabcd", 30),
       DXFILEERR_BADFILE},
  };
  for (const auto& c : kCases) {
    // The temporary releases its interfaces at the end of the statement, also when the load
    // failed, so no case affects the next.
    EXPECT_EQ(Enumeration(c.text).result, c.result) << c.what;
  }
}

TEST(DirectXFile, ARegistrationWithAnErrorRegistersNothing) {
  IDirectXFile* file = nullptr;
  ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
  // Good is complete and comes before the unfinished Bad, so a parser that registered templates as
  // it read them would keep Good.
  std::string broken = std::string(xfile_samples::kHeader) +
                       "template Good { <11111111-2222-3333-4444-555555555555> DWORD a; } template Bad {";
  EXPECT_NE(file->RegisterTemplates(broken.data(), static_cast<DWORD>(broken.size())), DXFILE_OK);
  std::string data = std::string(xfile_samples::kHeader) + "Good { 1; }";
  DXFILELOADMEMORY memory{data.data(), static_cast<DWORD>(data.size())};
  IDirectXFileEnumObject* objects = nullptr;
  // Data of type Good is refused, which proves that the failed call left nothing behind.
  EXPECT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects), DXFILEERR_BADFILE);
  // Cutting off the tail leaves only Good. Registering it with the same file object must now
  // succeed, and the same data then loads.
  broken.resize(broken.size() - std::strlen(" template Bad {"));
  EXPECT_EQ(file->RegisterTemplates(broken.data(), static_cast<DWORD>(broken.size())), DXFILE_OK);
  EXPECT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects), DXFILE_OK);
  objects->Release();
  file->Release();
}

}  // namespace
