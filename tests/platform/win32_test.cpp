/*
 * Checks the services of the Win32 layer that need no window of their own: clock, program and file
 * paths, locale, code page, named mutexes and message boxes. The tests steer the layer from
 * outside, through an injected clock, environment variables and real folders, and compare its
 * answers with fixed tables or with what the system reports. Both fixtures build a folder tree
 * named after the process id, so parallel runs stay apart, and remove it afterwards. Clock,
 * environment and working directory belong to the whole process, so what one test changes can
 * reach the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32.h"

namespace fs = std::filesystem;

TEST(Win32Timer, InjectedClockWrapsAt32Bits) {
  DWORD now = 0xFFFFFFF0u;
  // The clock reads now through a reference, so the local variable can be advanced between calls.
  win32::SetClockForTesting([&] { return now; });
  DWORD start = timeGetTime();
  now += 0x20;  // crosses the wrap
  EXPECT_EQ(timeGetTime(), 0x10u);
  // Unsigned subtraction survives the wrap: 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32, the time that
  // really passed.
  EXPECT_EQ(timeGetTime() - start, 0x20u);
  // An empty function removes the injected clock. It has to go before now leaves scope, or later
  // time calls would read a dead variable.
  win32::SetClockForTesting({});
}

TEST(Win32Timer, RealClockIsMonotonic) {
  DWORD a = timeGetTime();
  usleep(2000);
  DWORD b = timeGetTime();
  EXPECT_GE(b - a, 1u);
  // Also catches a clock that runs backwards, since the unsigned difference would then be huge,
  // and one counting microseconds, which would show at least 2000.
  EXPECT_LT(b - a, 1000u);
}

TEST(Win32Timer, PeriodRequestsAreCounted) {
  // Compared with the count found at the start, so requests still open elsewhere in the process do
  // not matter.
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
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test looks for it. The mixed case of the names is what the lookups have to recover.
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
  // Each component is matched without regard to case while its folder exists. From the first one
  // that is not found, the given spelling stays and only the separators change, as with
  // Missing/Deeper/x.bin.
  for (const auto& c : cases) EXPECT_EQ(win32::ResolvePath(c.given), c.expected) << c.given;
}

TEST_F(Win32Paths, RelativePathsResolveFromTheWorkingDirectory) {
  fs::path previous = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(win32::ResolvePath("resource\\RESOURCE.tdf"), "Resource/Resource.tdf");
  // Restored before TearDown deletes root, which would otherwise still be the working directory.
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

TEST(Win32Program, OnlyARealExtensionOfTheLastComponentIsStripped) {
  struct Case {
    const char* path;
    const char* base;
  } cases[] = {
      {"/games/Game.exe", "Game"},          {"/games/VaskDrift", "VaskDrift"},
      {"/games.v2/VaskDrift", "VaskDrift"}, {"/games/.hidden", ".hidden"},
      {"Game.tar.gz", "Game.tar"},          {"/a/b/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(win32::BaseNameWithoutExtension(c.path), c.base) << c.path;
}

TEST(Win32CodePage, Cp1251AndUtf8BothWays) {
  const std::string cp1251 = "Hi \xC0\xFF\xA8\xB8\x88\xB9";  // А я Ё ё € №
  const std::string utf8 = "Hi АяЁё€№";
  EXPECT_EQ(win32::Cp1251ToUtf8(cp1251), utf8);
  EXPECT_EQ(win32::Utf8ToCp1251(utf8), cp1251);
  // Characters the code page lacks, its undefined byte and broken UTF-8.
  EXPECT_EQ(win32::Utf8ToCp1251("a中b\xE2\x82"), "ab");
  // The other direction does not drop what it cannot map: the undefined byte becomes U+FFFD, the
  // replacement character.
  EXPECT_EQ(win32::Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

TEST(Win32Language, TheLocaleNamesRussianEnglishOrNeither) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    LANGID id;
  } cases[] = {
      {"", "", "ru_RU.UTF-8", 0x0419}, {"", "ru_UA", "en_US.UTF-8", 0x0419},
      {"en_GB", "ru_RU", "", 0x0409},  {"", "", "C.UTF-8", 0x0409},
      {"", "", "", 0x0409},            {"", "", "de_DE.UTF-8", 0},
  };
  // The first non-empty variable decides, in the order LC_ALL, LC_MESSAGES, LANG. Only the
  // language part counts, so ru_UA gives Russian (0x0419) even with an English LANG. No setting at
  // all, or C, means English (0x0409), and another language gives 0.
  for (const Case& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(win32::SystemLanguageId(), c.id) << c.all << "/" << c.messages << "/" << c.lang;
  }
}

// The lock folders of a test: a runtime folder and a temporary folder of its own.
class Win32Mutex : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder is looked up before TMPDIR is redirected into root below; afterwards it
    // would name the test's own folder.
    root = fs::temp_directory_path() / ("zr_mutex_" + std::to_string(getpid()));
    fs::create_directories(root / "runtime");
    fs::create_directories(root / "temporary");
    Keep("XDG_RUNTIME_DIR", (root / "runtime").string());
    Keep("TMPDIR", (root / "temporary").string());
  }
  void TearDown() override {
    for (const auto& [name, value] : kept) {
      // A variable that was unset is removed again, not set to an empty text, which programs may
      // treat differently.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    fs::remove_all(root);
  }
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    kept.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // The names of the files in the folder.
  static std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  fs::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

TEST_F(Win32Mutex, ASecondHolderOfTheNameIsToldItExists) {
  const std::string name = "Win32Mutex test/" + std::to_string(getpid());
  HANDLE first = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(first, nullptr);
  // GetLastError is read directly after each creation, before another call can replace it. It is
  // the only sign of a duplicate, since the second call also returns a valid handle.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  const std::vector<std::string> files = Files(root / "runtime");
  ASSERT_EQ(files.size(), 1u);
  const std::string stem = "Win32Mutex test_" + std::to_string(getpid()) + "-";
  EXPECT_EQ(files[0].substr(0, stem.size()), stem) << "the slash in the name stays out of the path";
  // After the stem come 16 hexadecimal digits and then .lock, which gives names of the form
  // "Win32Mutex test_4242-" + digits + ".lock".
  const std::string hash = files[0].substr(stem.size(), 16);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << files[0];
  EXPECT_EQ(files[0].substr(stem.size() + hash.size()), ".lock") << "the folder's hash is in it: " << files[0];
  HANDLE second = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_TRUE(CloseHandle(first));
  // Both earlier handles are closed by now, so the name counts as new again.
  HANDLE third = CreateMutexA(nullptr, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "closing the handle lets the name go";
  EXPECT_TRUE(CloseHandle(third));
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Win32Mutex, WithoutARuntimeFolderTheLockIsInTheUsersTemporaryFolder) {
  // Replaces the value SetUp put there. TearDown still restores the original, which Keep had
  // already recorded.
  setenv("XDG_RUNTIME_DIR", (root / "missing").c_str(), 1);
  HANDLE lock = CreateMutexA(nullptr, FALSE, "Win32Mutex fallback");
  ASSERT_NE(lock, nullptr);
  const fs::path own = root / "temporary" / ("vaskdrift-" + std::to_string(getuid()));
  // The folder is created on demand and must be open to its owner alone (mode 0700).
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Files(own).size(), 1u);
  EXPECT_TRUE(CloseHandle(lock));
}

TEST_F(Win32Mutex, AFolderOthersMayWriteToIsNotTaken) {
  unsetenv("XDG_RUNTIME_DIR");
  const fs::path own = root / "temporary" / ("vaskdrift-" + std::to_string(getuid()));
  fs::create_directory(own);
  // Set explicitly because the mode given by create_directory is reduced by the umask.
  fs::permissions(own, fs::perms::all);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Win32Mutex shared"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The refusal has to come before a lock file is created, so the folder stays empty.
  EXPECT_TRUE(Files(own).empty());
}

TEST_F(Win32Mutex, WithNoFolderToHoldTheLockThereIsNoHandle) {
  setenv("XDG_RUNTIME_DIR", (root / "missing").c_str(), 1);
  setenv("TMPDIR", (root / "missing").c_str(), 1);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Win32Mutex nowhere"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Win32MessageBox, WithoutADisplayNothingIsChosen) {
  setenv("DISPLAY", "", 1);
  unsetenv("WAYLAND_DISPLAY");
  // A preset answer would be returned in place of the 0 expected here, so it must be absent.
  unsetenv("VASKDRIFT_DIALOG_ANSWER");
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO | MB_ICONERROR), 0);
  EXPECT_EQ(ShowDialog({"title", {"text"}, "Yes", "No"}), 0);
}

TEST(Win32MessageBox, APresetAnswerChoosesTheEnterOrTheEscapeButton) {
  const struct {
    const char* answer;
    UINT type;
    int chosen;
  } cases[] = {{"ok", MB_YESNO, IDYES}, {"cancel", MB_YESNO, IDNO}, {"ok", MB_OKCANCEL, IDOK},
               {"cancel", MB_OKCANCEL, IDCANCEL}, {"cancel", MB_OK, IDOK}};
  for (const auto& entry : cases) {
    setenv("VASKDRIFT_DIALOG_ANSWER", entry.answer, 1);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", entry.type), entry.chosen) << entry.answer << entry.type;
  }
  setenv("VASKDRIFT_DIALOG_ANSWER", "ok", 1);
  // ShowDialog answers 1 or 0 for its two buttons, not the ID constants that MessageBoxA returns.
  EXPECT_EQ(ShowDialog({"title", {"one", "two"}, "Yes", "No"}), 1);
  setenv("VASKDRIFT_DIALOG_ANSWER", "cancel", 1);
  EXPECT_EQ(ShowDialog({"title", {"one", "two"}, "Yes", "No"}), 0);
}
