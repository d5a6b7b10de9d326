/*
 * Checks how the IO manager turns a resource id into a stream, a size or a path, both for entries
 * stored in the archive and for loose files under "SRC_Resource". Most tests start from a small
 * session with one entry of each kind, then alter the files on disk or build a second manager
 * without an archive or names. Ids that match nothing mostly give a null stream or a zero size,
 * while a listed file that cannot be opened is fatal, and those messages are compared word for
 * word.
 */
#include "Kernel/ZR_IOManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_Exeption.h"

namespace {

using formats::ArchiveWriter;

// T_Ball.tex becomes entry (0, 0) inside the archive and T_Wall.tex entry (0, 1) as a loose file.
// Tests rely on these positions and on the sizes of 3 and 4 bytes.
ArchiveWriter SampleArchive() {
  ArchiveWriter writer;
  writer.Group("Textures", 22, "Tex");
  writer.Entry("T_Ball.tex", {1, 2, 3});
  writer.Loose("T_Wall.tex", {4, 5, 6, 7});
  return writer;
}

// Loose entries whose folder or name climbs out of "SRC_Resource"; the writer refuses to
// write their files, so the session leaves them out.
ArchiveWriter ClimbingArchive() {
  // The climb comes from the group's folder in one entry and from the entry's own name in the
  // other, so both parts of the path are put to the test.
  ArchiveWriter writer;
  writer.Group("ByFolder", 22, "..");
  writer.Loose("T_Out.tex", {8});
  writer.Group("ByName", 22);
  writer.Loose("..\\T_Out.tex", {8});
  return writer;
}

struct SampleSession : ArchiveSession {
  SampleSession() : ArchiveSession(SampleArchive()) {}
};

// Shrinks the result to what was really read, so a short read shows up as a shorter vector instead
// of trailing zeros. The stream stays open for the caller.
std::vector<std::uint8_t> ReadAll(std::FILE* stream, size_t size) {
  std::vector<std::uint8_t> bytes(size);
  bytes.resize(std::fread(bytes.data(), 1, size, stream));
  return bytes;
}

TEST(IOManager, ArchiveEntriesComeFromTheArchiveLooseOnesFromTheirFiles) {
  SampleSession session;
  std::FILE* ball = session.io->OpenRead(session.names.IdByName("T_Ball.tex"));
  EXPECT_TRUE(session.io->IsArchiveStream(ball));
  EXPECT_EQ(ReadAll(ball, 3), (std::vector<std::uint8_t>{1, 2, 3}));

  // The directory's size stands even when the loose file has grown since.
  std::ofstream(session.scratch.path() / "SRC_Resource" / "Tex" / "T_Wall.tex", std::ios::app) << "xyz";
  ResourceID wall = session.names.IdByName("T_Wall.tex");
  EXPECT_EQ(session.io->GetFileSize(wall), 4u);
  std::FILE* file = session.io->OpenRead(wall);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(session.io->IsArchiveStream(file));
  EXPECT_EQ(ReadAll(file, 4), (std::vector<std::uint8_t>{4, 5, 6, 7}));
  // A loose file is opened for the caller, who has to close it. The archive stream returned for
  // T_Ball.tex is shared with the manager and is left open.
  std::fclose(file);
}

TEST(IOManager, ALooseFileShorterThanItsDirectorySizeOrMissingIsFatal) {
  SampleSession session;
  const std::filesystem::path wall = session.scratch.path() / "SRC_Resource" / "Tex" / "T_Wall.tex";
  const ResourceID id = session.names.IdByName("T_Wall.tex");
  // Two bytes are left where the directory promises four. A longer file is tolerated, a shorter
  // one is not, since a reader trusting the size would run out of data.
  std::filesystem::resize_file(wall, 2);
  EXPECT_EQ(FatalMessage([&] { session.io->GetFileSize(id); }),
            "Loose file RESOURCE\\\\Tex\\T_Wall.tex holds 2 bytes, the directory claims 4");
  std::filesystem::remove(wall);
  // The second call on the same id gives a different message, so the file is examined on each call
  // and the earlier result is not remembered.
  EXPECT_EQ(FatalMessage([&] { session.io->GetFileSize(id); }),
            "Невозможно открыть файл RESOURCE\\\\Tex\\T_Wall.tex для чтения.");
}

TEST(IOManager, LooseFoldersMatchIgnoringCase) {
  SampleSession session;
  // The directory still says "Tex", so the file can be found only if the folder is matched without
  // regard to case.
  std::filesystem::rename(session.scratch.path() / "SRC_Resource" / "Tex", session.scratch.path() / "SRC_Resource" / "tEX");
  std::FILE* file = session.io->OpenRead(session.names.IdByName("T_Wall.tex"));
  ASSERT_NE(file, nullptr);
  std::fclose(file);
}

TEST(IOManager, IdsOfNoEntryOpenNothing) {
  SampleSession session;
  // No resource at all, one past the last entry of group 0, and a group that does not exist.
  for (ResourceID id : {kNoResource, MakeResourceID(0, 2), MakeResourceID(9, 0)}) {
    EXPECT_EQ(session.io->OpenRead(id), nullptr);
    EXPECT_EQ(session.io->GetFileSize(id), 0u);
  }
  EXPECT_EQ(session.io->OpenWrite(kNoResource), nullptr);
  // Has an archive stream but no name table, so even id 0, a real entry in this archive, cannot be
  // resolved.
  CZR_IOManager withoutNames(session.archiveStream, nullptr, nullptr);
  EXPECT_EQ(withoutNames.OpenRead(0), nullptr);
  EXPECT_EQ(withoutNames.OpenWrite(0), nullptr);
}

TEST(IOManager, MissingLooseFileIsFatal) {
  SampleSession session;
  std::filesystem::remove(session.scratch.path() / "SRC_Resource" / "Tex" / "T_Wall.tex");
  EXPECT_EQ(FatalMessage([&] { session.io->OpenRead(session.names.IdByName("T_Wall.tex")); }),
            "Невозможно открыть файл RESOURCE\\\\Tex\\T_Wall.tex для чтения.");
}

TEST(IOManager, LoosePathsThatClimbOutAreRefused) {
  ArchiveSession session(ClimbingArchive(), 1049, ArchiveSession::LooseFiles::kLeaveOut);
  ResourceID byFolder = MakeResourceID(0, 0);
  ResourceID byName = MakeResourceID(1, 0);
  // A file where the climbing path would land must stay unread and unwritten.
  std::ofstream(session.scratch.path() / "T_Out.tex") << "outside";
  for (ResourceID id : {byFolder, byName}) {
    // Only the fact of a refusal is checked, not its wording.
    EXPECT_NE(FatalMessage([&] { session.io->OpenRead(id); }), "");
    EXPECT_NE(FatalMessage([&] { session.io->OpenWrite(id); }), "");
  }
  CZR_IOManager looseOnly(nullptr, &session.names, nullptr);
  // Asking for the path alone is not fatal: a climbing entry gives an empty result, while opening
  // it or asking for its size stops with a message.
  EXPECT_FALSE(looseOnly.GetLoosePath(byFolder));
  EXPECT_NE(FatalMessage([&] { looseOnly.GetFileSize(byName); }), "");
  std::ifstream outside(session.scratch.path() / "T_Out.tex");
  std::string text;
  outside >> text;
  // A write that got through would have truncated the file, so the intact text shows that neither
  // call reached it.
  EXPECT_EQ(text, "outside");
}

TEST(IOManager, WithoutArchiveEveryEntryIsALooseFile) {
  SampleSession session;
  // The null stream means there is no archive, so T_Ball.tex is looked for on disk although the
  // directory marks it as archived.
  CZR_IOManager looseOnly(nullptr, &session.names, nullptr);
  ResourceID ball = session.names.IdByName("T_Ball.tex");
  EXPECT_EQ(FatalMessage([&] { looseOnly.GetFileSize(ball); }),
            "Невозможно открыть файл RESOURCE\\\\Tex\\T_Ball.tex для чтения.");
  std::ofstream(session.scratch.path() / "SRC_Resource" / "Tex" / "T_Ball.tex") << "12345";
  // The size comes from the file, 5 bytes, and not from the 3 in the directory. With an archive
  // present, the directory's size wins for a loose file.
  EXPECT_EQ(looseOnly.GetFileSize(ball), 5u);
  EXPECT_EQ(looseOnly.GetLoosePath(ball), session.scratch.path().string() + "\\SRC_Resource\\Tex\\T_Ball.tex");
  EXPECT_EQ(looseOnly.GetLoosePath(kNoResource), "None");
  // With the archive in use the same entry lives inside it and has no loose path, so the result is
  // empty, unlike the "None" given for no resource.
  EXPECT_FALSE(session.io->GetLoosePath(ball));
}

TEST(IOManager, OpenWriteCreatesTheLooseFileOrFails) {
  SampleSession session;
  // Writing goes to a loose file even for an entry that is stored in the archive; the archive
  // itself is not the target.
  std::FILE* file = session.io->OpenWrite(session.names.IdByName("T_Ball.tex"));
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_EQ(std::filesystem::file_size(session.scratch.path() / "SRC_Resource" / "Tex" / "T_Ball.tex"), 3u);

  // An id that looks real but has no entry is fatal for writing, whereas kNoResource just gives a
  // null stream.
  EXPECT_EQ(FatalMessage([&] { session.io->OpenWrite(MakeResourceID(0, 7)); }),
            "Попытка записи файла по идентификатору 7,\n не найденному в таблице имён");
  // With the whole folder gone the open fails, so OpenWrite creates the file but not the
  // directories leading to it.
  std::filesystem::remove_all(session.scratch.path() / "SRC_Resource");
  EXPECT_EQ(FatalMessage([&] { session.io->OpenWrite(session.names.IdByName("T_Ball.tex")); }),
            "Невозможно открыть файл RESOURCE\\\\Tex\\T_Ball.tex для записи.");
}

TEST(IOManager, DisplayPathKeepsTheLastTwoComponents) {
  // The text is kept from the second backslash counted from the end and put after "RESOURCE\".
  // That backslash is kept too, hence the double one in the first three results; a bare name has
  // none and gets a single one.
  const struct {
    const char* path;
    const char* display;
  } cases[] = {
      {"\\Tex\\a.tex", "RESOURCE\\\\Tex\\a.tex"},
      {"\\Deep\\Tex\\a.tex", "RESOURCE\\\\Tex\\a.tex"},
      {"\\a.tex", "RESOURCE\\\\a.tex"},
      {"a.tex", "RESOURCE\\a.tex"},
      {"", "RESOURCE\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(CZR_IOManager::DisplayPath(c.path), c.display) << c.path;
}

TEST(IOManager, GroupPathAndSpareFile) {
  SampleSession session;
  EXPECT_STREQ(session.io->GetGroupPath(MakeResourceID(0, 0)), "");
  // An unknown group gives null and a known group without a path gives an empty string, so a
  // caller can tell them apart.
  EXPECT_EQ(session.io->GetGroupPath(MakeResourceID(9, 0)), nullptr);
  // A spare stream sets archive mode, yet holds no archive to read entries from.
  CZR_IOManager spare(nullptr, &session.names, nullptr);
  // The spare stream is the session's real archive, which does contain T_Ball.tex. The null below
  // therefore shows that entries are not looked up in a spare file.
  spare.SetSpareFile(session.archiveStream);
  EXPECT_TRUE(spare.IsArchiveMode());
  EXPECT_EQ(spare.OpenRead(session.names.IdByName("T_Ball.tex")), nullptr);
}

}  // namespace
