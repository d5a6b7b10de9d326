/*
 * Checks the life of the run log: opening writes a line of dashes and a BEGIN line, the writers
 * append text and numbers, and closing adds an END line and dashes. The log tests work in a
 * temporary folder made for each, and read the file back while the log is still open, so text has
 * to reach the file at every write. Opening also sets the process-wide GlobalLog, which has to be
 * null again when a test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_RunLog.h"

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::MatchesRegex;
using testing::StartsWith;

namespace {

// A hyphen outside brackets is literal in a regular expression, so this string serves both in
// patterns and in plain comparisons.
const std::string kDashes(57, '-');

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
    // folder's name.
    std::string pattern = (fs::temp_directory_path() / "zr_log_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_path = (m_dir / "Exception.log").string();
  }
  void TearDown() override {
    EXPECT_EQ(GlobalLog, nullptr) << "a test left the run log open";
    fs::remove_all(m_dir);
  }

  std::string Contents() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Fill(size_t bytes) const {
    std::ofstream(m_path, std::ios::binary) << std::string(bytes, 'x');
  }

  fs::path m_dir;
  std::string m_path;
};

TEST_F(LogTest, OpenCreatesTheFileWithDashLineAndHeader) {
  CZR_Log log(m_path);
  log.Open();
  EXPECT_EQ(GlobalLog, &log);
  EXPECT_EQ(log.Version(), "1.0.0.1");
  EXPECT_THAT(Contents(), MatchesRegex(kDashes + "\nBEGIN " + kLogEditionWord +
                                       " SESSION: 1\\.0\\.0\\.1 [^\n]+   [^\n]+\n"));
}

TEST_F(LogTest, ExistingLogIsKeptUpToTheLimitAndEmptiedPastIt) {
  // The size is judged before the header is added: 100000 bytes are kept although the header takes
  // the file further, and 100001 are dropped.
  struct Case {
    size_t existing;
    bool kept;
  } cases[] = {{0, true}, {100000, true}, {100001, false}};
  for (const Case& c : cases) {
    Fill(c.existing);
    {
      // The inner scope destroys the log, so the file is closed and GlobalLog cleared before the
      // next case.
      CZR_Log log(m_path);
      log.Open();
    }
    std::string text = Contents();
    EXPECT_EQ(text.compare(0, c.existing, std::string(c.existing, 'x')) == 0, c.kept) << c.existing;
    EXPECT_THAT(text.substr(c.kept ? c.existing : 0), StartsWith(kDashes + "\nBEGIN "))
        << c.existing;
  }
}

TEST_F(LogTest, WritePastTheLimitEmptiesTheFileFirst) {
  CZR_Log log(m_path);
  log.Open();
  log.Write(std::string(kLogSizeLimit - Contents().size(), 'y'));  // exactly at the limit
  log.Write("z");                                                  // appended: now past it
  EXPECT_EQ(Contents().size(), static_cast<size_t>(kLogSizeLimit) + 1);
  // A write looks at the size the file already has. The "z" found it at the limit and was
  // appended; this one finds it one byte past, empties it and writes no new header.
  log.Write("first line\n");
  EXPECT_EQ(Contents(), "first line\n");
  log.Write("second\n");
  EXPECT_EQ(Contents(), "first line\nsecond\n");
}

TEST_F(LogTest, WritersAppendUnformattedTextAndValues) {
  CZR_Log log(m_path);
  log.Open();
  // Taking the length after Open lets the comparison skip the header, whose time varies.
  size_t header = Contents().size();
  // The %d stays as it is because text is not used as a format, and a null pointer adds nothing.
  log.Write("100%d ").Write(nullptr).WriteInt(-5).Write(" ").WriteHex(255).Write(" ").WriteFloat(
      1.5f);
  log.Write(std::string(" DNULL(m_pSave)\n"));
  EXPECT_EQ(Contents().substr(header), "100%d -5 0xff 1.500 DNULL(m_pSave)\n");
}

TEST_F(LogTest, CloseWritesTheEndLineAndStopsWriting) {
  CZR_Log log(m_path);
  log.Open();
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_THAT(Contents(),
              ContainsRegex("\nEND SESSION: 1\\.0\\.0\\.1 [^\n]+   [^\n]+\n" + kDashes + "\n$"));
  std::string closed = Contents();
  // After Close, writes are dropped and a second Close adds no second END line.
  log.Write("late").WriteInt(1);
  log.Close();
  EXPECT_EQ(Contents(), closed);
}

TEST_F(LogTest, UnopenableFileLeavesTheLogClosedAndSilent) {
  // The parent folder does not exist and Open does not create it. GlobalLog is set all the same,
  // so a non-null GlobalLog does not mean an open file.
  CZR_Log log((m_dir / "missing" / "Exception.log").string());
  log.Open();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(GlobalLog, &log);
  log.Write("nothing").WriteFloat(2.0f);
  log.Close();
  EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(LogTest, DeletingTheLogClearsGlobalLog) {
  auto* log = new CZR_Log(m_path);
  log->Open();
  // The destructor closes the log, which is why the file ends with the dashes.
  delete log;
  EXPECT_EQ(GlobalLog, nullptr);
  EXPECT_THAT(Contents(), EndsWith(kDashes + "\n"));
}

TEST_F(LogTest, D3DXExceptionLineGoesToTheRunLogWhenOneIsOpen) {
  LogD3DXException("ZR_GraphServer.cpp", 12);  // no log: nothing, no crash
  CZR_Log log(m_path);
  log.Open();
  size_t header = Contents().size();
  LogD3DXException("ZR_GraphServer.cpp", 12);
  EXPECT_EQ(Contents().substr(header), "D3DX exception in ZR_GraphServer.cpp line 12\n");
}

TEST_F(LogTest, RunLogOpensInTheProgramDirectoryAndClosesWithItsEndLines) {
  // OpenRunLog places its file in this folder, so it must be set first.
  GlobalProgramDir = m_dir.string();
  OpenRunLog();
  ASSERT_NE(GlobalLog, nullptr);
  EXPECT_TRUE(GlobalLog->IsOpen());
  GlobalLog->Write("status\n");
  CloseRunLog();
  EXPECT_EQ(GlobalLog, nullptr);
  EXPECT_THAT(Contents(), MatchesRegex(kDashes + "\nBEGIN [^\n]+\nstatus\nEND SESSION: [^\n]+\n" +
                                       kDashes + "\n"));
  CloseRunLog();  // nothing open: nothing happens
}

TEST(ProgramDirectory, IsTheFolderOfTheExecutable) {
  KeepProgramDirectory();
  // On Linux /proc/self/exe links to the running program, which gives the expected folder
  // independently of the code under test.
  EXPECT_EQ(fs::path(GlobalProgramDir), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
