// The run log of a test, in its scratch folder, read back line by line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Kernel/ZR_Log.h"
#include "fixtures/ScratchDirectory.h"

class TestLog {
 public:
  explicit TestLog(const fixtures::ScratchDirectory& folder)
      : path_(folder.path() / "Exception.log"), log_(path_.string()) {
    log_.Open();
  }
  ~TestLog() { GlobalLog = nullptr; }
  TestLog(const TestLog&) = delete;
  TestLog& operator=(const TestLog&) = delete;

  // The lines written since the last call.
  std::vector<std::string> NewLines() {
    std::ifstream file(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(seen_), lines.end());
    seen_ = lines.size();
    return fresh;
  }

 private:
  std::filesystem::path path_;
  CZR_Log log_;
  std::size_t seen_ = 0;
};
