// The game program and its display: none at all or one that does not exist, many copies
// starting at once on one busy display, a window manager's churn, and the display going
// away under a running game.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "ZR_ExitCodes.h"
#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
using d3d8_test::XServer;
using game_run::GameCopy;
namespace fs = std::filesystem;

constexpr char kNoDisplay[] = "WINDOW: no display can be opened (";

// The environment without the variables named, sanitizer reports kept apart.
std::vector<std::string> Without(std::vector<std::string> environment, const std::vector<std::string>& names) {
  std::erase_if(environment, [&](const std::string& entry) {
    return std::find(names.begin(), names.end(), entry.substr(0, entry.find('='))) != names.end();
  });
  return game_run::WithSanitizerExitCodes(environment);
}

// As a person starts the game on the server: no video driver named.
std::vector<std::string> PersonOn(const XServer& server) {
  return Without(server.ClientEnvironment(), {"SDL_VIDEODRIVER"});
}

// The program, its standard error joined to the output the test reads.
bool StartJoined(ChildProcess& process, const GameCopy& copy, const std::vector<std::string>& environment) {
  return process.Start({"/bin/sh", "-c", "exec \"$0\" 2>&1", copy.Program()}, environment);
}

// The exit status; when the run goes on past the time it is killed, and the status is empty.
std::optional<int> EndOf(ChildProcess& process, std::chrono::seconds timeout) {
  const std::optional<int> status = process.WaitFor(timeout);
  if (!status) {
    process.Signal(SIGKILL);
    process.Wait();
  }
  return status;
}

// A status of the program's own, not a sanitizer's report (86, 87), a signal or a hang.
bool EndedNonZeroByItself(std::optional<int> status) { return status && *status > 0 && *status != 86 && *status != 87; }

// A display number that no X server holds: neither its lock file nor its socket exists.
std::string UnusedDisplay() {
  for (int number = 700;; ++number) {
    const std::string n = std::to_string(number);
    if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n)) return ":" + n;
  }
}

// The copy in the folder runs headless, as asked for by name, until SIGTERM ends it.
void ExpectAHeadlessRunIn(const GameCopy& copy) {
  ChildProcess game;
  ASSERT_TRUE(game.Start({copy.Program()}, game_run::WithSanitizerExitCodes(
                                               EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"}}))));
  ASSERT_TRUE(copy.WaitForLog("NL: Lvl_Logo.lvl\n", 60s)) << copy.Log();
  game.Signal(SIGTERM);
  EXPECT_EQ(EndOf(game, 60s).value_or(-100), kExitNormal) << copy.Log();
}

TEST(GameDisplay, WithoutADisplayItSaysSoEndsAndLeavesTheNextStartFree) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
  };
  const std::vector<std::string> names = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const Case cases[] = {
      {"no DISPLAY", Without(EnvironmentWith({}), names)},
      {"a DISPLAY no server holds",
       Without(EnvironmentWith({{"DISPLAY", UnusedDisplay()}}), {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCopy copy;
    ChildProcess game;
    ASSERT_TRUE(StartJoined(game, copy, c.environment));
    const std::optional<int> status = EndOf(game, 60s);
    ASSERT_TRUE(status) << "the game runs on where nobody sees it\n" << copy.Log();
    const std::string output = game.ReadAll();
    EXPECT_TRUE(EndedNonZeroByItself(status)) << *status << "\n" << output;
    EXPECT_NE(output.find(kNoDisplay), std::string::npos) << output;
    EXPECT_EQ(copy.Log().find("window create success"), std::string::npos) << copy.Log();
    ExpectAHeadlessRunIn(copy);
  }
}

// Started together, the copies contend for the server; each comes up on it or says it
// cannot, and none plays on another driver where nobody sees it.
TEST(GameDisplay, CopiesStartedAtOnceOnOneDisplayEachShowAWindowOrSaySo) {
  constexpr size_t kCopies = 6;
  XServer server(1024, 768);
  ASSERT_TRUE(server.Start()) << "Xvfb does not start";
  std::array<std::unique_ptr<GameCopy>, kCopies> copies;
  std::array<ChildProcess, kCopies> games;
  for (auto& copy : copies) copy = std::make_unique<GameCopy>();
  for (size_t i = 0; i < kCopies; ++i) ASSERT_TRUE(StartJoined(games[i], *copies[i], PersonOn(server)));

  for (size_t i = 0; i < kCopies; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    const GameCopy& copy = *copies[i];
    std::optional<int> ended;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (copy.Log().find("video driver: ") == std::string::npos && !(ended = games[i].WaitFor(0ms)) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
    }
    if (ended) {
      const std::string output = games[i].ReadAll();
      EXPECT_TRUE(EndedNonZeroByItself(ended)) << *ended << "\n" << output;
      EXPECT_NE(output.find(kNoDisplay), std::string::npos) << output;
      continue;
    }
    EXPECT_NE(copy.Log().find("window create success\nvideo driver: x11\n"), std::string::npos) << copy.Log();
    ASSERT_TRUE(copy.WaitForLog("NL: Lvl_Logo.lvl\n", 120s)) << copy.Log();
  }
  for (size_t i = 0; i < kCopies; ++i) {
    if (!games[i].Running() || games[i].WaitFor(0ms)) continue;
    games[i].Signal(SIGTERM);
    EXPECT_EQ(EndOf(games[i], 60s).value_or(-100), kExitNormal) << copies[i]->Log();
  }
}

// A window manager that re-frames the game's window, ready once it has started.
class ManagedDisplay : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << "Xvfb does not start";
    ASSERT_TRUE(manager_.Start({"openbox", "--startup", "echo ready"}, server_.ClientEnvironment()));
    std::optional<std::string> line;
    while ((line = manager_.ReadLine(30s)) && *line != "ready") {
    }
    ASSERT_TRUE(line) << "openbox does not start";
  }

  std::string Run(const std::vector<std::string>& command) const {
    ChildProcess tool;
    if (!tool.Start(command, server_.ClientEnvironment())) return {};
    const std::string output = tool.ReadAll();
    tool.Wait();
    return output;
  }

  // The game started on the level of play, once its window is up and the level has opened.
  void StartGame(ChildProcess& game, const GameCopy& copy) const {
    ASSERT_TRUE(game.Start({copy.Program(), "L:Lvl_Egypt_01.lvl"},
                           game_run::WithSanitizerExitCodes(server_.ClientEnvironment())));
    ASSERT_TRUE(copy.WaitForLog("NL: Lvl_Egypt_01.lvl\n", 120s)) << copy.Log();
  }

  XServer server_{1024, 768};
  ChildProcess manager_;
};

// Resizing, unmapping and mapping the window in quick succession, from several clients at
// once: SDL then now and again asks about a frame the manager has just destroyed.
TEST_F(ManagedDisplay, AWindowManagersChurnEndsNothingAndTheGameClosesSaved) {
  GameCopy copy;
  ChildProcess game;
  StartGame(game, copy);
  const std::string id = Run({"xdotool", "search", "--sync", "--name", "^VaskDrift$"});
  const std::string window = id.substr(0, id.find('\n'));
  ASSERT_FALSE(window.empty());
  std::vector<std::string> burst = {"xdotool"};
  for (int round = 0; round < 400; ++round) {
    for (const std::string& step : {"windowsize " + window + " 640 480", "windowunmap " + window,
                                    "windowmap " + window}) {
      std::istringstream words(step);
      for (std::string word; words >> word;) burst.push_back(word);
    }
  }
  std::array<ChildProcess, 4> churn;
  for (ChildProcess& client : churn) ASSERT_TRUE(client.Start(burst, server_.ClientEnvironment()));
  for (ChildProcess& client : churn) EndOf(client, 180s);

  ASSERT_FALSE(game.WaitFor(0ms)) << copy.Log();
  game.Signal(SIGTERM);
  EXPECT_EQ(EndOf(game, 60s).value_or(-100), kExitNormal) << copy.Log();
  const std::string log = copy.Log();
  EXPECT_NE(log.find("Deactivate\n"), std::string::npos) << "the churn reached the game\n" << log;
  EXPECT_NE(log.find("CZR_GameMainFrame EndDestructor\nEND SESSION: "), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(copy.Folder() / "Save.cdf"));
}

TEST_F(ManagedDisplay, ADisplayThatGoesAwayEndsTheGameSaved) {
  GameCopy copy;
  ChildProcess game;
  StartGame(game, copy);
  ASSERT_FALSE(fs::exists(copy.Folder() / "Save.cdf")) << "the game saves only as it ends";
  server_.Stop();
  EXPECT_EQ(EndOf(game, 60s).value_or(-100), kExitNormal) << copy.Log();
  const std::string log = copy.Log();
  const size_t lost = log.find("the connection to the X display ");
  EXPECT_NE(lost, std::string::npos) << log;
  EXPECT_NE(log.find("END SESSION: ", lost), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 58), std::string(57, '-') + "\n");
  EXPECT_TRUE(fs::exists(copy.Folder() / "Save.cdf"));
}

}  // namespace
