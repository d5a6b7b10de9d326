// Every level of the demo data opened by the real program for a few seconds: it must run
// them without a fatal exception, an error line in its run log or a sanitizer report, and
// close cleanly when asked to.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "ZR_ExitCodes.h"
#include "fixtures/DemoManifest.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/d3d8/child_process.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
namespace fs = std::filesystem;

constexpr int kExitClosed = kExitNormal;
// Counted from the log line that names the level, so a slow start does not shorten the time in the
// level.
constexpr auto kRunTime = 2s;

// The forms the level's description names in its form items, which the level opens.
std::vector<std::string> FormsOf(const std::string& level) {
  // A manifest line reads "level", name, file, with the file relative to the manifest's own
  // folder. In the description, a line whose first word is "form" gives its second word to the
  // result, and the rest of the line is ignored. A file that cannot be opened yields no lines,
  // hence an empty list rather than an error.
  std::ifstream manifest(ZR_DEMO_MANIFEST);
  std::vector<std::string> forms;
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream words(line);
    std::string keyword, name, file;
    if (!(words >> keyword >> name >> file) || keyword != "level" || name != level) continue;
    std::ifstream description(fs::path(ZR_DEMO_MANIFEST).parent_path() / file);
    for (std::string item; std::getline(description, item);) {
      std::istringstream itemWords(item);
      std::string kind, form;
      if (itemWords >> kind >> form && kind == "form") forms.push_back(form);
    }
  }
  return forms;
}

// SDL's offscreen driver lets the program run without a display.
std::vector<std::string> HeadlessEnvironment() {
  return game_run::WithSanitizerExitCodes(EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"}}));
}

class DemoLevel : public testing::TestWithParam<std::string> {};

TEST_P(DemoLevel, RunsForAFewSecondsAndClosesCleanly) {
  const std::string level = GetParam();
  game_run::GameCopy copy;
  ChildProcess game;
  // The level goes to the program as an "L:" argument, and the "NL:" line in its log shows that it
  // was reached. Without that line the later checks would mean nothing, so both steps are
  // assertions.
  ASSERT_TRUE(game.Start({copy.Program(), "L:" + level}, HeadlessEnvironment()));
  ASSERT_TRUE(copy.WaitForLog("NL: " + level + "\n", 60s)) << copy.Log();
  std::this_thread::sleep_for(kRunTime);
  for (const std::string& form : FormsOf(level)) {
    EXPECT_NE(copy.Log().find("CF: " + form + "\n"), std::string::npos) << form << " was not opened";
  }
  // A wait of 0 ms only polls. A program that had already ended by itself must be caught before
  // the signal, or its own normal exit could pass for a close on request.
  const std::optional<int> early = game.WaitFor(0ms);
  ASSERT_FALSE(early.has_value()) << "the run ended by itself with " << *early << "\n" << copy.Log();
  game.Signal(SIGTERM);
  // The -100 stands for a program still running after 60 s.
  EXPECT_EQ(game.WaitFor(60s).value_or(-100), kExitClosed) << copy.Log();
  const std::string log = copy.Log();
  EXPECT_NE(log.find("END SESSION: "), std::string::npos) << log;
  // Comparing with an empty list, rather than testing for emptiness, prints the offending lines on
  // failure.
  EXPECT_EQ(game_run::ErrorLines(log), std::vector<std::string>{}) << log;
}

std::string LevelTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "Lvl_Egypt_01.lvl"
  // becomes "Lvl_Egypt_01_lvl". The cast is needed because isalnum is undefined for negative char
  // values.
  for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLevel, testing::ValuesIn(fixtures::DemoLevelNames(ZR_DEMO_MANIFEST)), LevelTestName);

// The suite above takes its levels from the manifest, so a level missing there would simply go
// untested; this test fails instead. The last check does the same for FormsOf, whose empty result
// would make the form loop check nothing.
TEST(DemoLevels, TheManifestListsTheSplashChainAndALevelOfPlay) {
  const std::vector<std::string> levels = fixtures::DemoLevelNames(ZR_DEMO_MANIFEST);
  for (const char* name : {"Lvl_Logo.lvl", "Lvl_Screen.lvl", "Lvl_MainInterface.lvl", "Lvl_Egypt_01.lvl"}) {
    EXPECT_NE(std::find(levels.begin(), levels.end(), name), levels.end()) << name;
  }
  EXPECT_EQ(FormsOf("Lvl_MainInterface.lvl"), std::vector<std::string>{"Frm_MianForm.frm"}) << "the main menu's form";
}

}  // namespace
