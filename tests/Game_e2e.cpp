// The game program run as a person runs it: its window under an X server of our own,
// looked at in a screenshot and closed with Alt+F4, and a second copy started beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramCopy.h"
#include "TeardownLines.h"
#include "ZR_ExitCodes.h"
#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
using d3d8_test::Image;
using d3d8_test::XServer;
namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr uint32_t kBlack = 0xFF000000;
using game_run::ProgramCopy;
using game_run::WaitForExit;

bool OnPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The start ends in full screen: the cleared frame covers the whole screen.
bool ShowsTheClearedFrame(const Image& shot, int* wrong) {
  *wrong = 0;
  if (shot.width != kScreenWidth || shot.height != kScreenHeight) return false;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != kBlack) ++*wrong;
    }
  }
  return *wrong == 0;
}

// The teardown's lines as the log holds them, and the session's end.
std::string TeardownText() {
  std::string text;
  for (const std::string& line : kTeardownLines) text += line + "\n";
  return text + "END SESSION: ";
}

TEST(Game, ShowsTheClearedFrameFullScreenUntilAltF4ClosesIt) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.Start()) << "Xvfb does not start";
  ProgramCopy copy;
  ChildProcess game;
  ASSERT_TRUE(copy.Start(game, server.ClientEnvironment()));
  ASSERT_TRUE(copy.WaitForLog("window create success\n", 30s)) << copy.Log();

  int wrong = 0;
  bool shown = false;
  for (auto deadline = std::chrono::steady_clock::now() + 20s;
       !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(200ms)) {
    shown = ShowsTheClearedFrame(server.Screenshot(), &wrong);
  }
  EXPECT_TRUE(shown) << wrong << " pixels differ from the black screen";

  // The player clicks into the window and presses Alt+F4.
  ChildProcess focus;
  ASSERT_TRUE(focus.Start({"xdotool", "search", "--name", "^VaskDrift$", "windowfocus", "--sync"},
                          server.ClientEnvironment()));
  EXPECT_EQ(focus.WaitFor(20s), 0);
  ChildProcess keys;
  ASSERT_TRUE(keys.Start({"xdotool", "key", "alt+F4"}, server.ClientEnvironment()));
  EXPECT_EQ(keys.WaitFor(20s), 0);
  EXPECT_EQ(WaitForExit(game, 30s), kExitNormal);
  const std::string log = copy.Log();
  EXPECT_NE(log.find(TeardownText()), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 58), std::string(57, '-') + "\n");
}

TEST(Game, ASecondCopyEndsAtOnceAndLeavesTheLogToTheFirst) {
  ProgramCopy copy;
  const std::vector<std::string> headless = EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"}});
  ChildProcess first;
  ASSERT_TRUE(copy.Start(first, headless));
  // The start-up: the servers, the layers' lists and the first level.
  ASSERT_TRUE(copy.WaitForLog("NL: Lvl_Logo.lvl\n", 30s)) << copy.Log();
  const std::string started = copy.Log();
  const size_t window = started.find("window create success\n");
  const size_t sound = started.find("create Sound Screen success\n", window);
  const size_t layers = started.find("Nation Containter success: \n", sound);
  EXPECT_TRUE(window != std::string::npos && sound != std::string::npos && layers != std::string::npos &&
              started.find("NL: Lvl_Logo.lvl\n", layers) != std::string::npos)
      << started;
  for (const auto& entry : fs::directory_iterator(copy.Folder())) {
    EXPECT_NE(entry.path().extension(), ".lock") << "the lock is kept out of the game folder";
  }
  // A long session has taken the log past the size at which opening it empties it.
  std::ofstream(copy.LogPath(), std::ios::app) << std::string(100001, '.') << "\n";
  const std::string before = copy.Log();

  ChildProcess second;
  ASSERT_TRUE(copy.Start(second, headless));
  EXPECT_EQ(WaitForExit(second, 30s), kExitAnotherCopyRuns);
  EXPECT_EQ(copy.Errors(), "VaskDrift: another copy runs from this folder; not started\n");
  const std::string after = copy.Log();
  ASSERT_GE(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before) << "the first copy's lines stay";
  EXPECT_EQ(after.find("BEGIN", before.size()), std::string::npos) << "the second wrote nothing";

  // A request to end, as the session sends it, closes the window as Alt+F4 does.
  first.Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(first, 30s), kExitNormal);
  // The first copy's own writes empty the long log, as they should.
  EXPECT_NE(copy.Log().find("CZR_GameMainFrame EndDestructor\nEND SESSION: "), std::string::npos);
}

TEST(Game, WithoutItsArchiveTheRunEndsInTheCrashPathAndSavesNothing) {
  ProgramCopy copy(ProgramCopy::Archive::kNone);
  ChildProcess game;
  ASSERT_TRUE(copy.Start(game, EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"}})));
  EXPECT_EQ(WaitForExit(game, 30s), kExitFatalError) << "the run returns -1";
  const std::string log = copy.Log();
  const std::string report = " in module ZR_ResourceArchive.cpp throw exception:\nНевозможно открыть файл " +
                             copy.Folder().string() + "\\RESOURCE\\Resource.tdf для чтения.\n";
  EXPECT_NE(log.find(report), std::string::npos) << log;
  // Standard error has the same report, the dialogs it showed (answered by the tests'
  // environment), and the end it made.
  const std::string errors = copy.Errors();
  EXPECT_EQ(errors.rfind("VaskDrift: Line ", 0), 0u) << errors;
  const std::size_t reported = errors.find(report);
  const std::size_t shown = errors.find("VaskDrift Exception: Unable to locate interface file.");
  EXPECT_NE(reported, std::string::npos) << errors;
  EXPECT_LT(reported, shown) << errors;
  EXPECT_TRUE(errors.ends_with("VaskDrift: ended by a fatal error (see Exception.log)\n")) << errors;
  EXPECT_NE(log.find("END SESSION: "), std::string::npos);
  EXPECT_TRUE(fs::is_directory(copy.Folder() / "DataLevel"));
  EXPECT_FALSE(fs::exists(copy.Folder() / "Save.cdf")) << "the crash path does not save";
}

TEST(Game, WithoutAWindowTheRunEndsInTheCrashPath) {
  ProgramCopy copy;
  ChildProcess game;
  ASSERT_TRUE(copy.Start(game, EnvironmentWith({{"SDL_VIDEODRIVER", "no-such-driver"}})));
  EXPECT_EQ(WaitForExit(game, 30s), kExitFatalError) << "the run returns -1";
  const std::string log = copy.Log();
  EXPECT_NE(log.find("CreateWindow failed......\n"), std::string::npos) << log;
  EXPECT_NE(copy.Errors().find("Can't create the window of aplication\n"), std::string::npos) << copy.Errors();
  EXPECT_NE(log.find("in module ZR_Application.cpp throw exception:\nCan't create the window of aplication"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("END SESSION: "), std::string::npos);
}

}  // namespace
