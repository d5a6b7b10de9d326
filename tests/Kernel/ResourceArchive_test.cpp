/*
 * Writes small resource archives into scratch directories, opens them with OpenResourceArchive and
 * checks what reaches the name server. For sound archives the groups, entries, offsets and ids are
 * held against the writer that made them. For bad ones, ArchiveOptions bends single values of the
 * file, and OpenFailure hands back the fatal exception so that its texts can be compared. The
 * scrambling test works on bytes alone. Tests share no state: each opening has its own directory
 * and name server.
 */
#include "Kernel/ZR_ResourceArchive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_NameServer.h"
#include "formats/ArchiveWriter.h"
#include "fixtures/ScratchDirectory.h"

namespace {

using formats::ArchiveOptions;
using formats::ArchiveWriter;

// Covers the shapes an entry can take: stored, loose and empty. The filler between the two named
// groups puts Texts at group index 3, which the id checks further down rely on, so adding or
// removing groups here shifts those ids.
ArchiveWriter SampleArchive() {
  ArchiveWriter writer;
  writer.Group("Textures", 22, "Tex");
  writer.Entry("T_Ball.tex", {1, 2, 3});
  writer.Loose("T_Wall.tex", {4, 5});
  writer.Filler(2);
  writer.Group("Texts", 4);
  writer.Entry("Str_Hello.msg", {6});
  writer.Entry("Str_Empty.msg", {});
  return writer;
}

ArchiveOptions WithMagic(std::array<char, 4> magic) {
  ArchiveOptions options;
  options.magic = magic;
  return options;
}

// Opens the archive and gives the fatal exception it raised; fails the test when none.
CZR_FatalExeption OpenFailure(const fixtures::ScratchDirectory& scratch) {
  // Success is the failing case here: the stream is closed, the failure recorded, and an exception
  // with an empty message returned, because the caller needs some value to compare.
  CZR_NameServer names;
  try {
    std::fclose(OpenResourceArchive(scratch.path().string(), names));
  } catch (const CZR_FatalExeption& e) {
    return e;
  }
  ADD_FAILURE() << "the archive opened";
  return CZR_FatalExeption("", nullptr, nullptr, 0, false, false, false);
}

TEST(ArchiveFormat, ScramblingIsABytePermutationByPosition) {
  // Each pair handles a single input bit and a single output bit. That the collected bits reach
  // 0xFF shows that no bit of the byte is left untested and none is left unset, without which two
  // bytes could scramble to the same value.
  std::uint8_t tests = 0, outputs = 0;
  for (const archive::BitPair& pair : archive::kPermutation) {
    EXPECT_EQ(__builtin_popcount(pair.test), 1);
    EXPECT_EQ(__builtin_popcount(pair.output), 1);
    tests |= pair.test;
    outputs |= pair.output;
  }
  EXPECT_EQ(tests, 0xFF);
  EXPECT_EQ(outputs, 0xFF);
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    // Undoing must use the position the byte was scrambled with, here 77 on both sides; the loop
    // tries all 256 byte values.
    EXPECT_EQ(archive::UnscrambleByte(archive::ScrambleByte(byte, 77), 77), byte);
    // Only the low 8 bits of the position are folded in.
    EXPECT_EQ(archive::UnscrambleByte(byte, 256), archive::UnscrambleByte(byte, 0));
  }
}

TEST(ResourceArchive, DirectoryLoadsAsWritten) {
  fixtures::ScratchDirectory scratch;
  ArchiveWriter writer = SampleArchive();
  writer.Write(scratch.path());
  CZR_NameServer names;
  std::FILE* archive = OpenResourceArchive(scratch.path().string(), names);
  // Stops the test on a different count, because the loop uses the loaded index to reach into the
  // writer's groups.
  ASSERT_EQ(names.GroupCount(), writer.groups().size());
  // Follows where the next stored entry should begin. T_Ball.tex has 3 bytes, so the next entry
  // that is not loose is expected at kDataStart + 3; the loose T_Wall.tex in between has the fixed
  // kLooseOffset and moves nothing.
  std::uint32_t offset = archive::kDataStart;
  for (std::uint16_t g = 0; g < names.GroupCount(); ++g) {
    const ResourceGroup* group = names.GetGroup(g);
    const formats::ArchiveGroup& written = writer.groups()[g];
    EXPECT_EQ(group->name, written.name);
    EXPECT_EQ(group->typeKey, written.typeKey);
    EXPECT_EQ(group->folder, ArchiveWriter::StoredFolder(written.folder));
    ASSERT_EQ(group->entries.Count(), written.entries.size());
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      const ResourceEntry* entry = group->entries.ValueAt(e);
      const formats::ArchiveEntry& expected = written.entries[e];
      EXPECT_EQ(entry->name, expected.name);
      EXPECT_EQ(entry->size, expected.data.size());
      EXPECT_EQ(entry->offset, expected.loose ? archive::kLooseOffset : offset);
      if (!expected.loose) offset += static_cast<std::uint32_t>(expected.data.size());
      EXPECT_EQ(names.IdByName(expected.name.c_str()), MakeResourceID(g, e));
    }
  }
  // The archive is handed over open, and closing it is up to the caller.
  std::fclose(archive);
}

TEST(ResourceArchive, MagicInLowerCaseIsAccepted) {
  fixtures::ScratchDirectory scratch;
  SampleArchive().Write(scratch.path(), WithMagic({'z', 'r', 'e', 's'}));
  CZR_NameServer names;
  std::fclose(OpenResourceArchive(scratch.path().string(), names));
  EXPECT_EQ(names.IdByName("Str_Hello.msg"), MakeResourceID(3, 0));
}

TEST(ResourceArchive, MissingArchiveIsFatal) {
  fixtures::ScratchDirectory scratch;
  CZR_FatalExeption e = OpenFailure(scratch);
  // The message joins the path with backslashes, so the expected text is put together by hand and
  // not with the path operator.
  std::string path = scratch.path().string() + "\\RESOURCE\\Resource.tdf";
  EXPECT_EQ(e.Message(), "Невозможно открыть файл " + path + " для чтения.");
  EXPECT_EQ(e.UserMessage(), kArchiveUserMessage);
  EXPECT_FALSE(e.IsApplicationError() || e.IsDriverError() || e.IsDirectXTooOld());
}

TEST(ResourceArchive, WrongMagicShowsTheBytesEscaped) {
  fixtures::ScratchDirectory scratch;
  // A zero byte and a backslash are the awkward cases: unescaped, the zero would end a C string
  // early. Both must appear as hexadecimal escapes while the printable Z and R stay as they are.
  SampleArchive().Write(scratch.path(), WithMagic({'Z', 'R', '\0', '\\'}));
  CZR_FatalExeption e = OpenFailure(scratch);
  EXPECT_EQ(e.Message(), "signature is falied \nResource file:Resource.tdf\nSignature read is:ZR\\x00\\x5C");
  EXPECT_EQ(e.UserMessage(), kArchiveUserMessage);
}

TEST(ResourceArchive, ShortFileIsAWrongMagic) {
  fixtures::ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.path() / "RESOURCE");
  // Two bytes are fewer than the magic has, and the message must show just those two, with nothing
  // made up for the rest.
  std::ofstream(scratch.path() / "RESOURCE" / "Resource.tdf") << "ZR";
  EXPECT_EQ(OpenFailure(scratch).Message(), "signature is falied \nResource file:Resource.tdf\nSignature read is:ZR");
}

TEST(ResourceArchive, DamagedDirectoriesAreCorrupted) {
  // Each row spoils one value of an otherwise good archive. The counts are one above what
  // SampleArchive writes: 5 groups where there are 4, and 3 entries in group 3, which has 2. The
  // size of 4000 is given to T_Ball.tex, which has 3 bytes.
  const struct {
    const char* fault;
    void (*damage)(ArchiveOptions&);
  } cases[] = {
      {"offset past the end", [](ArchiveOptions& o) { o.directoryOffset = 100000; }},
      {"offset into the data", [](ArchiveOptions& o) { o.directoryOffset = 9; }},
      {"cut in the last entry", [](ArchiveOptions& o) { o.truncateDirectoryBy = 1; }},
      {"cut in a group header", [](ArchiveOptions& o) { o.truncateDirectoryBy = 30; }},
      {"one group too many", [](ArchiveOptions& o) { o.groupCount = 5; }},
      {"one entry too many", [](ArchiveOptions& o) { o.entryCounts[3] = 3; }},
      {"entry count of 65535", [](ArchiveOptions& o) { o.entryCounts[0] = 0xFFFF; }},
      {"entry data past the end", [](ArchiveOptions& o) { o.entrySizes[{0, 0}] = 4000; }},
      {"directory over the limit", [](ArchiveOptions& o) { o.directorySize = archive::kMaxDirectorySize + 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fixtures::ScratchDirectory scratch;
    // Fresh options for each row, so that the damage of one does not carry over into the next.
    ArchiveOptions options;
    c.damage(options);
    SampleArchive().Write(scratch.path(), options);
    CZR_FatalExeption e = OpenFailure(scratch);
    EXPECT_EQ(e.Message(), "File Resource.tdf is corrupted");
    EXPECT_EQ(e.UserMessage(), kArchiveUserMessage);
  }
}

TEST(ResourceArchive, DirectoryOfExactlyTheLimitLoads) {
  fixtures::ScratchDirectory scratch;
  ArchiveWriter writer = SampleArchive();
  ArchiveOptions options;
  options.directorySize = archive::kMaxDirectorySize;
  // Makes sure the padding hits the limit exactly. Together with the row above that is one byte
  // over, this pins the bound from both sides.
  ASSERT_EQ(writer.PlainDirectory(options).size(), archive::kMaxDirectorySize);
  writer.Write(scratch.path(), options);
  CZR_NameServer names;
  std::fclose(OpenResourceArchive(scratch.path().string(), names));
  // The padding is a group of its own behind the four of SampleArchive, hence index 4; the ids of
  // the earlier groups stay as they were.
  const ResourceGroup* pad = names.GetGroup(4);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->name, "Pad");
  EXPECT_EQ(names.IdByName("Str_Empty.msg"), MakeResourceID(3, 1));
}

TEST(ResourceArchive, DirectoryTextsAreLimitedAndNamesNotEmpty) {
  // The longest text allowed loads and one character more is refused, for entry names and group
  // names alike; an empty name of either kind is refused too.
  const struct {
    std::string groupName;
    std::string entryName;
    bool loads;
  } cases[] = {
      {"G", std::string(archive::kMaxDirectoryText, 'n'), true},
      {"G", std::string(archive::kMaxDirectoryText + 1, 'n'), false},
      {std::string(archive::kMaxDirectoryText + 1, 'g'), "e", false},
      {"", "e", false},
      {"G", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entryName.size());
    fixtures::ScratchDirectory scratch;
    ArchiveWriter writer;
    writer.Group(c.groupName, 1);
    writer.Entry(c.entryName, {});
    writer.Write(scratch.path());
    CZR_NameServer names;
    if (c.loads) {
      std::fclose(OpenResourceArchive(scratch.path().string(), names));
      // The first entry of the first group has the id 0, so 0 is a valid id and not a sign of a
      // missing name.
      EXPECT_EQ(names.IdByName(c.entryName.c_str()), 0);
    } else {
      EXPECT_EQ(OpenFailure(scratch).Message(), "File Resource.tdf is corrupted");
    }
  }
}

}  // namespace
