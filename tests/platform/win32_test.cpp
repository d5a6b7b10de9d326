#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win32/win32.h"

namespace fs = std::filesystem;

TEST(Win32Timer, InjectedClockWrapsAt32Bits) {
  DWORD now = 0xFFFFFFF0u;
  win32::SetClockForTesting([&] { return now; });
  DWORD start = timeGetTime();
  now += 0x20;  // crosses the wrap
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(timeGetTime() - start, 0x20u);
  win32::SetClockForTesting({});
}

TEST(Win32Timer, RealClockIsMonotonic) {
  DWORD a = timeGetTime();
  usleep(2000);
  DWORD b = timeGetTime();
  EXPECT_GE(b - a, 1u);
  EXPECT_LT(b - a, 1000u);
}

TEST(Win32Timer, PeriodRequestsAreCounted) {
  int before = win32::OutstandingTimerPeriods();
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before + 1);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(win32::OutstandingTimerPeriods(), before);
}

TEST(Win32Program, DirectoryAndBaseNameOfThisTest) {
  fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(win32::ProgramDirectory(), self.parent_path().string());
  EXPECT_EQ(win32::ProgramBaseName(), self.stem().string());
}

class Win32Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zr_paths_" + std::to_string(getpid()));
    fs::create_directories(root / "Resource" / "Music");
    std::ofstream(root / "Resource" / "Resource.tdf") << "x";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(Win32Paths, BackslashesAndCaseResolveToTheRealEntry) {
  const std::string base = root.string();
  struct Case {
    std::string given, expected;
  } cases[] = {
      {base + "\\RESOURCE\\resource.TDF", base + "/Resource/Resource.tdf"},
      {base + "\\resource\\MUSIC", base + "/Resource/Music"},
      {base + "/Resource/Resource.tdf", base + "/Resource/Resource.tdf"},
      // A file still to be created keeps its own spelling under the matched folders.
      {base + "\\RESOURCE\\Save.cdf", base + "/Resource/Save.cdf"},
      {base + "\\Missing\\Deeper\\x.bin", base + "/Missing/Deeper/x.bin"},
  };
  for (const auto& c : cases) EXPECT_EQ(win32::ResolvePath(c.given), c.expected) << c.given;
}

TEST_F(Win32Paths, RelativePathsResolveFromTheWorkingDirectory) {
  fs::path previous = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(win32::ResolvePath("resource\\RESOURCE.tdf"), "Resource/Resource.tdf");
  fs::current_path(previous);
}

TEST(Win32Locale, DateAndTimeTexts) {
  EXPECT_FALSE(win32::LocalDateText().empty());
  std::string withSeconds = win32::LocalTimeText(true);
  std::string without = win32::LocalTimeText(false);
  EXPECT_GT(withSeconds.size(), without.size());
  EXPECT_EQ(without.size(), 5u);  // HH:MM
}

TEST(Win32Version, FileVersionIsTheBuildConstant) {
  win32::FileVersion v = win32::ProgramFileVersion();
  EXPECT_EQ(v.major, 1);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.build, 0);
  EXPECT_EQ(v.revision, 1);
}
