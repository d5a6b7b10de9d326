/*
 * Checks how message texts are picked by language, read from a stream, cached and read again after
 * a language change. The tests write a small archive, open it through an ArchiveSession and ask
 * for texts by resource ID, through the session's resources or at the message server itself.
 * Wherever a text can't be had, GetText is expected to give a single blank, not null and not an
 * empty string.
 */
#include "Kernel/ZR_MessageServer.h"

#include <gtest/gtest.h>

#include "ArchiveSession.h"
#include "Kernel/ZR_ArchiveFormat.h"
#include "formats/ByteWriter.h"
#include "formats/Payloads.h"

namespace {

using formats::ArchiveWriter;
using formats::MessageBytes;

constexpr int kRussian = 1049;
constexpr int kEnglish = 1033;
constexpr int kGerman = 1031;

TEST(MessageServer, TheLastMatchingLanguageWinsElseTheFirstText) {
  // The German request matches neither text of its case and so gets the first one, "one". An empty
  // text in the wanted language still counts as a match and is not replaced by the first.
  const struct {
    std::vector<formats::MessageText> texts;
    int language;
    const char* expected;
  } cases[] = {
      {{{kEnglish, "one"}, {kRussian, "two"}, {kRussian, "three"}}, kRussian, "three"},
      {{{kEnglish, "one"}, {kRussian, "two"}}, kGerman, "one"},
      {{{kEnglish, "one"}, {kRussian, ""}}, kRussian, ""},
      {{{kRussian, "only"}}, kRussian, "only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ArchiveWriter writer;
    writer.Group("Texts", CZR_MessageServer::kTypeKey);
    writer.Entry("Str_A.msg", MessageBytes(c.texts));
    ArchiveSession session(writer, c.language);
    EXPECT_STREQ(session.resources->GetText(0), c.expected);
  }
}

TEST(MessageServer, ReadTextLeavesTheStreamAfterTheChosenText) {
  ArchiveWriter writer;
  writer.Group("Texts", CZR_MessageServer::kTypeKey);
  std::vector<std::uint8_t> data = MessageBytes({{kEnglish, "ab"}, {kRussian, "cde"}, {kGerman, "f"}});
  data.push_back('!');
  writer.Loose("Str_A.msg", data);
  ArchiveSession session(writer, kRussian);
  std::FILE* stream = session.io->OpenRead(0);
  // The languages and lengths stand in a table ahead of all the texts, so the byte right after
  // "cde" is the German "f".
  EXPECT_EQ(session.resources->MessageServer()->ReadText(stream, static_cast<std::uint32_t>(data.size())), "cde");
  EXPECT_EQ(std::fgetc(stream), 'f');
  std::fclose(stream);
}

TEST(MessageServer, UnreadableMessagesAreABlank) {
  formats::ByteWriter noLanguages, shortText, shortTable;
  noLanguages.U16(0);
  // One Russian text that claims 10 bytes, of which only 3 follow.
  shortText.U16(1).U16(kRussian).U16(10).Text("abc");
  // The count promises 3 texts, but the table ends after the first language.
  shortTable.U16(3).U16(kRussian);
  ArchiveWriter writer;
  writer.Group("Texts", CZR_MessageServer::kTypeKey, "Txt");
  writer.Loose("Str_None.msg", noLanguages.bytes());
  writer.Loose("Str_Short.msg", shortText.bytes());
  writer.Loose("Str_Table.msg", shortTable.bytes());
  writer.Loose("Str_Empty.msg", {});
  ArchiveSession session(writer);
  for (ResourceID id = 0; id < 4; ++id) {
    EXPECT_STREQ(session.resources->GetText(id), " ") << id;
    EXPECT_FALSE(session.resources->MessageServer()->LoadText(id)) << id;
  }
  EXPECT_STREQ(session.resources->GetText(kNoResource), " ");
}

TEST(MessageServer, TextsAreCachedAndIdsOfOtherTypesOrPastTheSlotsAreABlank) {
  ArchiveWriter writer;
  // With the sounds in group 0, the text has ID 1 << 16 but dense index 0 within its type, so
  // mixing up the two would show.
  writer.Group("Sounds", 2);
  writer.Entry("Snd.ogg", {1});
  writer.Group("Texts", CZR_MessageServer::kTypeKey, "Txt");
  writer.Loose("Str_A.msg", MessageBytes({{kRussian, "cached"}}));
  ArchiveSession session(writer);
  CZR_MessageServer& texts = *session.resources->MessageServer();
  ASSERT_EQ(texts.SlotCount(), 1);
  ResourceID id = session.names.IdByName("Str_A.msg");
  const char* first = texts.GetText(id);
  EXPECT_STREQ(first, "cached");
  // The sound has the dense index of the text among its own type.
  EXPECT_STREQ(texts.GetText(session.names.IdByName("Snd.ogg")), " ");
  // With the loose file gone, the same pointer can only come from the cache.
  std::filesystem::remove_all(session.scratch.path() / "SRC_Resource");
  EXPECT_EQ(texts.GetText(id), first);

  // An entry added after the server was built has a dense index past its slots.
  session.names.AddEntry("Str_Late.msg", 1, archive::kLooseOffset, 0);
  EXPECT_STREQ(texts.GetText(MakeResourceID(1, 1)), " ");
}

TEST(MessageServer, ReloadReadsLoadedTextsInTheNewLanguage) {
  ArchiveWriter writer;
  writer.Group("Texts", CZR_MessageServer::kTypeKey);
  writer.Entry("Str_A.msg", MessageBytes({{kEnglish, "hello"}, {kRussian, "privet"}}));
  writer.Entry("Str_B.msg", MessageBytes({{kEnglish, "unloaded"}}));
  ArchiveSession session(writer, kRussian);
  CZR_MessageServer& texts = *session.resources->MessageServer();
  EXPECT_STREQ(texts.GetText(0), "privet");
  texts.SetLanguage(kEnglish, true);
  EXPECT_STREQ(texts.GetText(0), "hello");
  EXPECT_EQ(texts.LanguageIndex(), 1);
  texts.Reset();
  // Reset has dropped the loaded texts, so no reload is asked for: the next GetText reads the
  // Russian text afresh.
  texts.SetLanguage(kRussian, false);
  EXPECT_STREQ(texts.GetText(0), "privet");
}

}  // namespace
