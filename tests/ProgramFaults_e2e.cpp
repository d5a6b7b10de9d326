// The game program under faults, each run on a fresh copy of the game folder: a folder it
// cannot write to, a hang-up, no place for its single-copy lock, a save file that is not a
// file, a folder name with a backslash, more players than the list holds, damaged saves
// one after another, and a level the archive lacks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Kernel/ZR_SaveFileFormat.h"
#include "Kernel/ZR_SaveImage.h"
#include "Kernel/ZR_SaveRecords.h"
#include "ProgramCopy.h"
#include "ZR_ExitCodes.h"
#include "fixtures/FlushTrace.h"
#include "platform/d3d8/child_process.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
using game_run::ProgramCopy;
using game_run::WaitForExit;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string>& Headless() {
  static const std::vector<std::string> environment = EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"}});
  return environment;
}

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string FileText(const fs::path& path) {
  const Bytes bytes = FileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A valid save of this version with the players "P0", "P1", ... in file order.
Bytes SaveWithPlayers(std::size_t count) {
  SaveBlock block;
  InitSaveBlock(block);
  block.playerCount = static_cast<std::uint16_t>(count);
  HallOfFame hall;
  InitHallOfFame(hall);
  std::vector<PlayerProfile> profiles(count);
  std::vector<const PlayerProfile*> pointers;
  for (std::size_t i = 0; i < count; ++i) {
    InitPlayerProfile(profiles[i]);
    std::snprintf(profiles[i].name, sizeof profiles[i].name, "P%zu", i);
    pointers.push_back(&profiles[i]);
  }
  return EncodeSaveImage(block, pointers, hall);
}

// Runs the copy until its first level is entered, then ends it with the signal; the exit
// status, -100 when it did not start or end in time.
int RunUntilFirstLevel(const ProgramCopy& copy, int signal, const std::vector<std::string>& arguments = {},
                       const std::vector<std::string>& launcher = {},
                       const std::vector<std::string>& environment = Headless()) {
  ChildProcess game;
  if (!copy.Start(game, environment, arguments, launcher)) return -100;
  if (!copy.WaitForLog("NL: Lvl_Logo.lvl\n", 60s)) return -100;
  game.Signal(signal);
  return WaitForExit(game, 60s);
}

// A game folder the program's user may read but not write to, whatever it holds; a file
// anyone may write to stays so. Root writes anywhere, so as root the program runs as the
// unprivileged user "nobody" (through the launcher words).
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    if (geteuid() == 0) launcher_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) chmod(entry.path().c_str(), ModeFor(entry));
    chmod(folder_.c_str(), 0555);
    chmod(folder_.parent_path().c_str(), 0755);
  }
  // Writable again, so that the scratch folder can be removed.
  ~ReadOnlyFolder() {
    chmod(folder_.c_str(), 0700);
    std::error_code ignored;
    for (fs::recursive_directory_iterator entry(folder_, ignored), end; entry != end; entry.increment(ignored)) {
      if (entry->is_directory(ignored)) chmod(entry->path().c_str(), 0700);
    }
  }
  const std::vector<std::string>& Launcher() const { return launcher_; }

 private:
  static mode_t ModeFor(const fs::directory_entry& entry) {
    const fs::perms perms = entry.symlink_status().permissions();
    if (entry.is_directory()) return 0555;
    if ((perms & fs::perms::others_write) != fs::perms::none) return 0666;
    return (perms & fs::perms::owner_exec) != fs::perms::none ? 0555 : 0444;
  }

  fs::path folder_;
  std::vector<std::string> launcher_;
};

TEST(ProgramFaults, ASaveThatCannotBeWrittenIsToldAndKeepsTheOldFile) {
  ProgramCopy copy;
  const Bytes saved = SaveWithPlayers(2);
  WriteBytes(copy.Folder() / "Save.cdf", saved);
  // The log can still be written: it is there already and anyone may write to it.
  WriteText(copy.LogPath(), "");
  chmod(copy.LogPath().c_str(), 0666);
  const ReadOnlyFolder readOnly(copy.Folder());

  EXPECT_EQ(RunUntilFirstLevel(copy, SIGTERM, {}, readOnly.Launcher()), kExitSaveFailed) << copy.Errors();
  const std::string failure = "Save file not written: Line 670 in module ZR_GameMainFrame_Child throw exception:\n"
                              "Can not Create Tmp file\n";
  EXPECT_NE(copy.Log().find(failure + "CZR_GameMainFrame Destructor\n"), std::string::npos) << copy.Log();
  EXPECT_NE(copy.Errors().find("VaskDrift: " + failure +
                                "VaskDrift: the game could not be saved; Save.cdf keeps the last save\n"),
            std::string::npos)
      << copy.Errors();
  EXPECT_EQ(FileBytes(copy.Folder() / "Save.cdf"), saved);
}

TEST(ProgramFaults, AFolderWithoutALogSaysSoAndStillAdmitsOneCopy) {
  ProgramCopy copy;
  const ReadOnlyFolder readOnly(copy.Folder());
  ChildProcess first;
  ASSERT_TRUE(copy.Start(first, Headless(), {}, readOnly.Launcher()));
  // Without a log the standard error tells how far the start has come: the copy runs once
  // it holds the lock, which it takes before it opens the log.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (copy.Errors().find("cannot be written") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  const std::string expected = "VaskDrift: the run log " + copy.LogPath().string() + " cannot be written: ";
  EXPECT_EQ(copy.Errors().rfind(expected, 0), 0u) << copy.Errors();

  ChildProcess second;
  ASSERT_TRUE(copy.Start(second, Headless(), {}, readOnly.Launcher()));
  EXPECT_EQ(WaitForExit(second, 30s), kExitAnotherCopyRuns) << "the lock is taken outside the game folder";
  // Nothing tells from outside when the start is over; a hang-up waits for the window.
  first.Signal(SIGHUP);
  EXPECT_EQ(WaitForExit(first, 60s), kExitSaveFailed) << copy.Errors();
  EXPECT_FALSE(fs::exists(copy.LogPath()));
}

TEST(ProgramFaults, WithNoPlaceForTheLockTheProgramSaysSoAndDoesNotStart) {
  ProgramCopy copy;
  ChildProcess game;
  const fs::path missing = copy.Folder() / "missing";
  ASSERT_TRUE(copy.Start(game, EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"},
                                                {"XDG_RUNTIME_DIR", missing.string()},
                                                {"TMPDIR", missing.string()}})));
  EXPECT_EQ(WaitForExit(game, 30s), kExitNoLock);
  EXPECT_EQ(copy.Errors(),
            "VaskDrift: the single-copy lock cannot be taken: neither XDG_RUNTIME_DIR nor the temporary folder "
            "can hold it; not started\n");
  EXPECT_FALSE(fs::exists(copy.LogPath()));
}

TEST(ProgramFaults, AHangUpClosesAndSavesAsSigtermDoes) {
  ProgramCopy copy;
  // Started on a level the archive lacks, the run names it and takes the splash chain.
  EXPECT_EQ(RunUntilFirstLevel(copy, SIGHUP, {"L:Lvl_Nowhere.lvl"}), kExitNormal) << copy.Errors();
  const std::string log = copy.Log();
  EXPECT_NE(log.find("Start level Lvl_Nowhere.lvl is not in the archive; starting with Lvl_Logo.lvl\nNL: "
                     "Lvl_Logo.lvl\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("CZR_GameMainFrame EndDestructor\nEND SESSION: "), std::string::npos) << log;
  EXPECT_EQ(fs::file_size(copy.Folder() / "Save.cdf"), save_file::FileSize(0));
  EXPECT_EQ(copy.Errors(), "");
}

TEST(ProgramFaults, ASaveFileThatIsAPipeIsSetAsideWithoutWaitingOnIt) {
  ProgramCopy copy;
  ASSERT_EQ(mkfifo((copy.Folder() / "Save.cdf").c_str(), 0644), 0);
  EXPECT_EQ(RunUntilFirstLevel(copy, SIGTERM), kExitNormal) << copy.Errors();
  EXPECT_NE(copy.Log().find("Save file of another version or damaged, not read: "), std::string::npos) << copy.Log();
  EXPECT_TRUE(fs::is_fifo(copy.Folder() / "Save.cdf.bak"));
  EXPECT_EQ(fs::file_size(copy.Folder() / "Save.cdf"), save_file::FileSize(0));
}

TEST(ProgramFaults, AFolderWithABackslashInItsNameStarts) {
  ProgramCopy copy(ProgramCopy::Archive::kMinimal, "back\\slash");
  EXPECT_EQ(RunUntilFirstLevel(copy, SIGTERM), kExitNormal) << copy.Errors();
  EXPECT_TRUE(fs::is_regular_file(copy.Folder() / "Save.cdf"));
  EXPECT_TRUE(fs::is_directory(copy.Folder() / "DataLevel"));
}

TEST(ProgramFaults, TheSaveReachesTheDiskBeforeItsRenameAndItsFolderAfter) {
  ProgramCopy copy;
  const fs::path trace = copy.Folder().parent_path() / "trace.txt";
  std::vector<std::string> launcher = fixtures::FlushTraceLauncher(trace);
  // Traced, the program is ended after a time long enough for its start: a hang-up waits
  // for its window.
  launcher.insert(launcher.end(), {"timeout", "--preserve-status", "-s", "HUP", "5"});
  ChildProcess game;
  ASSERT_TRUE(copy.Start(game, Headless(), {}, launcher));
  EXPECT_EQ(WaitForExit(game, 60s), kExitNormal) << copy.Errors();
  EXPECT_TRUE(copy.Log().find("CZR_GameMainFrame EndDestructor\n") != std::string::npos) << copy.Log();
  EXPECT_EQ(fixtures::MissingFlushes(trace, copy.Folder() / "Save.cdf"), "");
}

TEST(ProgramFaults, PlayersBeyondTheListAreToldAndKeptInTheBackup) {
  ProgramCopy copy;
  const Bytes saved = SaveWithPlayers(0xFFFF);
  WriteBytes(copy.Folder() / "Save.cdf", saved);
  EXPECT_EQ(RunUntilFirstLevel(copy, SIGTERM), kExitNormal) << copy.Errors();
  const std::string told =
      "Save file holds more players than the list can hold: 2 not loaded; the file is kept as Save.cdf.bak\n";
  EXPECT_NE(copy.Log().find(told), std::string::npos) << copy.Log();
  EXPECT_EQ(copy.Errors(), "VaskDrift: " + told);
  EXPECT_EQ(FileBytes(copy.Folder() / "Save.cdf.bak"), saved);
  EXPECT_EQ(fs::file_size(copy.Folder() / "Save.cdf"), save_file::FileSize(0xFFFF - 2));
}

TEST(ProgramFaults, DamagedSavesAreKeptInNumberedBackupsAndAStaleTemporaryGoes) {
  ProgramCopy copy;
  const fs::path folder = copy.Folder();
  WriteText(folder / "Save.cdf", "third damaged save");
  WriteText(folder / "Save.cdf.bak", "second");
  WriteText(folder / "Save.cdf.bak.1", "first");
  WriteText(folder / "Save.cdf.bak.2", "oldest");
  WriteText(folder / "Save.cdf.tmp", "left by a killed save");
  ChildProcess game;
  ASSERT_TRUE(copy.Start(game, Headless()));
  ASSERT_TRUE(copy.WaitForLog("NL: Lvl_Logo.lvl\n", 60s)) << copy.Log();
  EXPECT_FALSE(fs::exists(folder / "Save.cdf.tmp")) << "removed at the start";
  game.Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(game, 60s), kExitNormal) << copy.Errors();
  EXPECT_EQ(FileText(folder / "Save.cdf.bak"), "third damaged save");
  EXPECT_EQ(FileText(folder / "Save.cdf.bak.1"), "second");
  EXPECT_EQ(FileText(folder / "Save.cdf.bak.2"), "first");
  EXPECT_FALSE(fs::exists(folder / "Save.cdf.bak.3"));
  EXPECT_EQ(fs::file_size(folder / "Save.cdf"), save_file::FileSize(0));
}

}  // namespace
