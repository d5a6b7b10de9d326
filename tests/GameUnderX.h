// The real program played as a person plays it, under an X server of the test's own: a copy
// of the game folder, the mouse moved and clicked with xdotool, what it shows read from
// screenshots and what it logs from its run log.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace game_run {

inline bool OnPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    if (std::filesystem::exists(std::filesystem::path(folder) / program)) return true;
  }
  return false;
}

inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

// The game folder as the build makes it, in a scratch folder of its own.
class Game {
 public:
  explicit Game(const d3d8_test::XServer& server) : server_(server) {}

  bool Start(const std::string& level) {
    return process_.Start({copy_.Program(), "L:" + level},
                          WithSanitizerExitCodes(server_.ClientEnvironment()));
  }
  std::string Log() const { return copy_.Log(); }
  const std::filesystem::path& Folder() const { return copy_.Folder(); }
  bool WaitForLog(const std::string& text, std::chrono::seconds timeout) const {
    return copy_.WaitForLog(text, timeout);
  }

  d3d8_test::Image Shot() const { return server_.Screenshot(); }
  // Kept beside the test for a person to look at, as "FOLDER/NAME.ppm".
  void Keep(const d3d8_test::Image& shot, const std::string& folderName, const std::string& name) const {
    const std::filesystem::path folder = std::filesystem::current_path() / folderName;
    std::filesystem::create_directories(folder);
    std::string header = "P6\n" + std::to_string(shot.width) + " " + std::to_string(shot.height) + "\n255\n";
    std::string data(shot.pixels.size() * 3, '\0');
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
      data[i * 3] = static_cast<char>(Red(shot.pixels[i]));
      data[i * 3 + 1] = static_cast<char>(Green(shot.pixels[i]));
      data[i * 3 + 2] = static_cast<char>(Blue(shot.pixels[i]));
    }
    std::FILE* file = std::fopen((folder / (name + ".ppm")).c_str(), "wb");
    if (!file) return;
    std::fwrite(header.data(), 1, header.size(), file);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
  }

  void Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    d3d8_test::ChildProcess tool;
    if (tool.Start(command, server_.ClientEnvironment())) tool.Wait();
  }
  // A person's click lasts a moment, longer than a frame of the game.
  void Click() const {
    Xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Xdotool({"mouseup", "1"});
  }
  // The game follows the mouse's motion, not where the pointer stands.
  void MoveMouse(int dx, int dy = 0) const {
    Xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
  }
  // The game's cursor to (x, y): first into the top left corner, where it stops, then on.
  void MoveMouseTo(int x, int y) const {
    for (int i = 0; i < 4; ++i) MoveMouse(-400, -400);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MoveMouse(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // A key pressed as a person presses it, held across frames; KEY is an X key name.
  void Key(const std::string& key) const {
    Xdotool({"keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Xdotool({"keyup", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  // The letters typed one key at a time (letters and digits only).
  void Type(const std::string& text) const {
    for (const char c : text) Key(std::string(1, c));
  }
  // How often the run log holds the text, every start of this copy counted.
  size_t LogCount(const std::string& text) const {
    const std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
  }
  // The exit status once the program ends by itself within the time, or -100.
  int WaitForEnd(std::chrono::seconds timeout) { return process_.WaitFor(timeout).value_or(-100); }

  // Ended as the session ends it; the exit status.
  int Close() {
    process_.Signal(SIGTERM);
    return process_.WaitFor(std::chrono::seconds(60)).value_or(-100);
  }

 private:
  const d3d8_test::XServer& server_;
  GameCopy copy_;
  d3d8_test::ChildProcess process_;
};

// A part of the screen.
struct Rect {
  int x, y, width, height;
};

// The pixels of the part that pass the test.
inline int Count(const d3d8_test::Image& shot, const Rect& r, bool (*test)(uint32_t)) {
  int found = 0;
  for (int y = r.y; y < r.y + r.height && y < shot.height; ++y) {
    for (int x = r.x; x < r.x + r.width && x < shot.width; ++x) found += test(shot.At(x, y));
  }
  return found;
}

// The gold of the dialogs' rims and captions.
inline bool MenuGold(uint32_t p) { return Red(p) > 150 && Green(p) > 100 && Red(p) > Blue(p) + 60; }

// The plate's gold rim runs down both sides of the form, and its caption is written in gold
// near its top.
inline bool ShowsPlate(const d3d8_test::Image& shot, const Rect& form) {
  const Rect left{form.x + 1, form.y + 40, 4, form.height - 80};
  const Rect right{form.x + form.width - 5, form.y + 40, 4, form.height - 80};
  return shot.width == 800 && Count(shot, left, MenuGold) > 2 * (form.height - 80) &&
         Count(shot, right, MenuGold) > 2 * (form.height - 80);
}
inline void ExpectPlate(const d3d8_test::Image& shot, const Rect& form, const char* what) {
  ASSERT_EQ(shot.width, 800) << what;
  const Rect left{form.x + 1, form.y + 40, 4, form.height - 80};
  const Rect right{form.x + form.width - 5, form.y + 40, 4, form.height - 80};
  EXPECT_GT(Count(shot, left, MenuGold), 2 * (form.height - 80)) << what << ": no rim on the left";
  EXPECT_GT(Count(shot, right, MenuGold), 2 * (form.height - 80)) << what << ": no rim on the right";
  EXPECT_GT(Count(shot, {form.x + 40, form.y + 20, form.width - 80, 36}, MenuGold), 150) << what << ": no caption";
}

// Where the demo's stage map and level selection put their parts, and their colours.
constexpr Rect kEgyptFlag{160, 98, 30, 20};
constexpr Rect kCrestOverSlot3{630, 152, 70, 36};
inline bool FlagRed(uint32_t p) { return Red(p) > 160 && Green(p) < 90 && Blue(p) < 90; }
inline bool CrestRed(uint32_t p) { return Red(p) > 110 && Green(p) < 60 && Blue(p) < 60; }

// A test of the menus on an 800 x 600 X server of its own; skipped without Xvfb or xdotool.
class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(server_.Start()) << "Xvfb does not start";
  }

  // A shot of a frame drawn after the input just given.
  d3d8_test::Image Settled(const Game& game) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return game.Shot();
  }
  // A shot once it passes the test, or the last one after ten seconds: the first frames of a
  // fresh start can come slowly on a busy machine.
  template <typename Test>
  d3d8_test::Image SettledUntil(const Game& game, Test passes) const {
    d3d8_test::Image shot = Settled(game);
    for (int i = 0; i < 20 && !passes(shot); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      shot = game.Shot();
    }
    return shot;
  }
  d3d8_test::Image SettledOnPlate(const Game& game, const Rect& form) const {
    return SettledUntil(game, [&](const d3d8_test::Image& shot) { return ShowsPlate(shot, form); });
  }
  // A click at (x, y), held long enough for a slow frame to see it.
  void ClickAt(const Game& game, int x, int y) const {
    game.MoveMouseTo(x, y);
    Press(game);
  }
  // A click where the mouse stands.
  void Press(const Game& game) const {
    game.Xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    game.Xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Whether the run log holds the line so many times within the time.
  bool WaitForLine(const Game& game, const std::string& line, size_t times = 1,
                   std::chrono::seconds timeout = std::chrono::seconds(30)) const {
    for (auto deadline = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < deadline;) {
      if (game.LogCount(line) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Whether the run log names the form opened so many times within the time.
  bool WaitForForm(const Game& game, const std::string& form, size_t times = 1,
                   std::chrono::seconds timeout = std::chrono::seconds(30)) const {
    return WaitForLine(game, "CF: " + form + "\n", times, timeout);
  }

  d3d8_test::XServer server_{800, 600};
};

}  // namespace game_run
