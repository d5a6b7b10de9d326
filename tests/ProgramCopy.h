// A copy of the game program in a folder of its own, with the least archive it starts on:
// the end-to-end tests of the program run it there, where its log, its save file and its
// backups land, and read what it says on standard error.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveWriter.h"
#include "formats/LayerIdListsWriter.h"
#include "formats/LevelWriter.h"
#include "platform/d3d8/child_process.h"

namespace game_run {

// The least archive the program starts on: a scene layer with its empty template list and
// the empty levels of the splash chain.
inline void WriteMinimalArchive(const std::filesystem::path& folder) {
  formats::ArchiveWriter writer;
  writer.Group("Levels", 1);
  for (const char* level : {"Lvl_Logo.lvl", "Lvl_Screen.lvl", "Lvl_MainInterface.lvl"}) {
    writer.Entry(level, formats::LevelBytes({}));
  }
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Group("Data", 1);
  writer.Entry(kLayerIdListsName, formats::LayerIdListsBytes({{}}));
  writer.WriteArchive(folder);
}

// The exit status; -100 when the process does not end in time (it is killed then).
inline int WaitForExit(d3d8_test::ChildProcess& process, std::chrono::seconds timeout) {
  return process.WaitFor(timeout).value_or(-100);
}

class ProgramCopy {
 public:
  enum class Archive { kMinimal, kNone };

  // The copy in a folder of the given name in a scratch folder, beside the file that takes
  // its standard error; another program (a test program of the game's parts) may stand in
  // for the game under the game's name.
  explicit ProgramCopy(Archive archive = Archive::kMinimal, const std::string& name = "game",
                       const char* program = ZR_GAME_PROGRAM)
      : folder_(scratch_.path() / name), program_(folder_ / "VaskDrift") {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(program, program_);
    // Runnable by a test's other user too.
    chmod(program_.c_str(), 0755);
    if (archive == Archive::kMinimal) WriteMinimalArchive(folder_);
  }

  // Starts the program with the arguments after the given launcher words (none: the
  // program itself); its standard error goes to a file of the scratch folder.
  bool Start(d3d8_test::ChildProcess& process, const std::vector<std::string>& environment,
             const std::vector<std::string>& arguments = {}, std::vector<std::string> launcher = {}) const {
    launcher.push_back(program_.string());
    launcher.insert(launcher.end(), arguments.begin(), arguments.end());
    return process.Start(launcher, WithSanitizerExitCodes(environment), ErrorsPath().string());
  }

  std::string Log() const { return ReadLog(LogPath()); }
  std::string Errors() const { return ReadLog(ErrorsPath()); }
  std::filesystem::path LogPath() const { return folder_ / "Exception.log"; }
  std::filesystem::path ErrorsPath() const { return scratch_.path() / "stderr.txt"; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Waits until the log holds the text; false when it does not within the time.
  bool WaitForLog(const std::string& text, std::chrono::seconds timeout) const {
    return game_run::WaitForLog(LogPath(), text, timeout);
  }

 private:
  fixtures::ScratchDirectory scratch_;
  std::filesystem::path folder_;
  std::filesystem::path program_;
};

}  // namespace game_run
