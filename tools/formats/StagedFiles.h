// A set of files written as one: each is written under a temporary name beside its target,
// and all are renamed into place only once every one of them has been written, so a failed
// write (a full disk, a file-size limit, a path that cannot be made) leaves the files that
// were there before untouched. Each file reaches the disk before its rename and each folder
// after the renames; the temporary files that a killed write left in a folder are removed
// when a set first writes there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace formats {

class StagedFiles {
 public:
  StagedFiles() = default;
  // Without Commit, removes every temporary file and every folder that Add created.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Writes the bytes beside the target, creating its missing folders. Throws
  // std::runtime_error "cannot write TARGET: reason", prefixed by "ORIGIN: " when an origin
  // is given, also for a target that is a folder or that this set already holds.
  void Add(const std::filesystem::path& target, const std::vector<uint8_t>& bytes, const std::string& origin = {});
  // Renames every file into place, in the order they were added, and flushes their folders.
  void Commit();

 private:
  struct Staged {
    std::filesystem::path temporary;
    std::filesystem::path target;
    std::string origin;
  };

  [[noreturn]] static void Fail(const std::filesystem::path& target, const std::string& reason,
                                const std::string& origin);
  void CreateFolders(const std::filesystem::path& folder, const std::filesystem::path& target,
                     const std::string& origin);
  std::filesystem::path WriteTemporary(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                                       const std::string& origin) const;

  std::vector<Staged> staged_;
  std::set<std::filesystem::path> targets_;  // lexically normal, to refuse one written twice
  std::vector<std::filesystem::path> createdFolders_;  // in the order they were made
  std::set<std::filesystem::path> folders_;  // the targets' folders
  bool committed_ = false;
};

}  // namespace formats
