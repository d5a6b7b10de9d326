// The message line of the archive manifest, packed and read back through the kernel's text
// server in one language and several.
#include <gtest/gtest.h>

#include <fstream>

#include "Kernel/ArchiveSession.h"
#include "ManifestRefusal.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"

namespace {

// Windows language codes: 1033 is US English, 1049 Russian, 1031 German.
constexpr int kEnglish = 1033;
constexpr int kRussian = 1049;
constexpr int kGerman = 1031;

// The text of the named message, as the game reads it in the language.
std::string TextOf(const std::string& manifest, const char* name, int language) {
  // Declared before the session, so the folder outlives whatever the session still has open in it.
  fixtures::ScratchDirectory source;
  // The temporary stream closes at the semicolon, so the whole text is on file before ReadManifest
  // opens it. Binary mode keeps the bytes as the case wrote them.
  std::ofstream(source.path() / "manifest.txt", std::ios::binary) << manifest;
  ArchiveSession session(formats::ReadManifest(source.path() / "manifest.txt"), language);
  return session.resources->GetText(session.names.IdByName(name));
}

TEST(MessageManifest, TextsAreReadBackInTheirLanguage) {
  // The lines differ in layout on purpose: a tab, runs of blanks and trailing blanks must all be
  // accepted between and after the fields. Texts are UTF-8 here and come back in code page 1251,
  // so the three bytes E2 84 96 are expected as the single byte B9.
  const std::string manifest =
      "group Texts 4 Txt\n"
      "message CScore.msg \"SCORE\"\n"
      "message\tStr_LivsLeft.msg   \"%d lives left\"  \n"
      "message Str_Both.msg 1049 \"\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C \xE2\x84\x96%d\" 1033 \"Life \\\"%d\\\"\\\\\\n\"\n"
      "message Str_Empty.msg \"\" 1049 \"x\"\n";
  const struct {
    const char* name;
    int language;
    std::string expected;
  } kCases[] = {
      {"CScore.msg", kEnglish, "SCORE"},
      {"CScore.msg", kRussian, "SCORE"},  // the only text stands for every language
      {"Str_LivsLeft.msg", kEnglish, "%d lives left"},
      {"Str_Both.msg", kRussian, "\xC6\xE8\xE7\xED\xFC \xB9%d"},  // code page 1251
      {"Str_Both.msg", kEnglish, "Life \"%d\"\\\n"},
      {"Str_Both.msg", kGerman, "\xC6\xE8\xE7\xED\xFC \xB9%d"},  // none matches: the first
      {"Str_Empty.msg", kEnglish, ""},
      {"Str_Empty.msg", kRussian, "x"},
  };
  // Each case packs the manifest anew, because the language is fixed when the session is made.
  for (const auto& c : kCases) {
    EXPECT_EQ(TextOf(manifest, c.name, c.language), c.expected) << c.name << " in " << c.language;
  }
}

TEST(MessageManifest, BadLinesAreRefusedWithTheirLine) {
  const std::string head = "group Texts 4\n";
  const struct {
    std::string manifest;
    const char* error;
  } kCases[] = {
      {head + "message M.msg \"open\n", "manifest.txt:2: a text without its closing quote"},
      {head + "message M.msg \"a\\tb\"\n", "manifest.txt:2: unknown escape \\t"},
      {head + "message M.msg \"a\"b\n", "a blank must follow a text's closing quote"},
      {head + "message M.msg 1049\n", "a language code without its text"},
      {head + "message M.msg 1049 1033 \"a\"\n", "a language code without its text"},
      {head + "message M.msg 70000 \"a\"\n", "number out of range: 70000"},
      {head + "message M.msg en \"a\"\n", "not a number: en"},
      {head + "message M.msg\n", "a message without a text"},
      {head + "message \"M.msg\"\n", "expected message NAME"},
      {head + "message M.msg \"caf\xC3\xA9\"\n", "outside code page 1251 in a text: U+00E9"},
      {head + "message M.msg \"\xC3\"\n", "not UTF-8"},
      {head + "message M.msg \"a\tb\"\n", "a control character"},
      {"group Other 1\nmessage M.msg \"a\"\n", "manifest.txt:2: a message in group Other of type key 1"},
      {head + "message M.msg \"a\"\nmessage m.MSG \"b\"\n", "manifest.txt:3: the name m.MSG is taken on line 2"},
      {"message M.msg \"a\"\n", "manifest.txt:1: an entry before the first group"},
  };
  // A case holds a part of the message, so the wording around it may change without breaking the
  // test.
  for (const auto& c : kCases) {
    const std::string error = ManifestRefusal(c.manifest, {});
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
