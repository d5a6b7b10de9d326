// The lines of a run log that report a failure, shared by the tests that run the game and
// those that drive its parts in process.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace game_run {

// The run log's lines that report a failure: the fatal exception's report, a resource that
// would not load, a device or server that failed.
inline std::vector<std::string> ErrorLines(const std::string& log) {
  static const char* const kMarks[] = {"error", "exception", "fail", "not found", "fatal"};
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::string lowered = line;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* mark : kMarks) {
      if (lowered.find(mark) != std::string::npos) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

}  // namespace game_run
