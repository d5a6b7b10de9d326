// What the end-to-end tests of the game program share: the environment that keeps a
// sanitizer report apart from the program's own exit codes, its run log read while it runs,
// and a copy of the game folder to run it in.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogErrorLines.h"
#include "fixtures/ScratchDirectory.h"

namespace game_run {

namespace fs = std::filesystem;

// A sanitizer report must not pass for one of the program's own exit codes.
inline std::vector<std::string> WithSanitizerExitCodes(std::vector<std::string> environment) {
  for (std::string& entry : environment) {
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) entry += ":exitcode=86";
    if (entry.rfind("UBSAN_OPTIONS=", 0) == 0) entry += ":exitcode=87";
  }
  return environment;
}

inline std::string ReadLog(const fs::path& log) {
  std::ifstream file(log);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Waits until the log holds the text; false when it does not within the time.
inline bool WaitForLog(const fs::path& log, const std::string& text, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ReadLog(log).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The game folder as the build makes it, copied with the program into a scratch folder,
// so that each run has a save file and a run log of its own.
class GameCopy {
 public:
  GameCopy() {
    const fs::path built = fs::path(ZR_GAME_PROGRAM).parent_path();
    fs::copy_file(ZR_GAME_PROGRAM, folder_.path() / "VaskDrift");
    for (const char* part : {"RESOURCE", "SRC_Resource"}) {
      if (fs::exists(built / part)) fs::copy(built / part, folder_.path() / part, fs::copy_options::recursive);
    }
  }

  std::string Program() const { return (folder_.path() / "VaskDrift").string(); }
  const fs::path& Folder() const { return folder_.path(); }
  fs::path LogPath() const { return folder_.path() / "Exception.log"; }
  std::string Log() const { return ReadLog(LogPath()); }
  bool WaitForLog(const std::string& text, std::chrono::seconds timeout) const {
    return game_run::WaitForLog(LogPath(), text, timeout);
  }

 private:
  fixtures::ScratchDirectory folder_;
};

}  // namespace game_run
