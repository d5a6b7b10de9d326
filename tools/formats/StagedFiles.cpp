/*
 * Stages files under temporary names and renames them into place together. Add refuses duplicates
 * and folders, makes the missing folders and writes the temporary file; Commit does the renames
 * and then flushes the folders. The destructor relies on the lists these two keep: whatever
 * staged_ and createdFolders_ still hold without a completed Commit is removed.
 */
#include "StagedFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <stdexcept>
#include <system_error>

namespace formats {
namespace {

namespace fs = std::filesystem;

// A name of our own beside the target, short so that it fits wherever the target's name does.
fs::path TemporaryName(const fs::path& target, unsigned attempt) {
  // Staying in the target's folder keeps the rename within one file system, where it replaces the
  // target in a single step.
  return target.parent_path() / (".staged-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
}

// write may take fewer bytes than asked, so the loop continues from where it stopped, and an
// interrupted call is repeated. A result of zero sets no errno, so EIO is supplied for the
// caller's message.
bool WriteAll(int descriptor, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// ".staged-PID-N" of a process that no longer runs: left behind by a pack that was killed.
bool IsStale(const fs::path& file) {
  const std::string name = file.filename().string();
  constexpr std::string_view kPrefix = ".staged-";
  if (!name.starts_with(kPrefix)) return false;
  // atol stops at the second dash, so ".staged-123-4" gives 123. A name without digits gives 0,
  // which must not reach kill, where 0 means the caller's own process group.
  const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kPrefix.size()));
  // Signal 0 tests for existence without sending anything. Only ESRCH proves the process gone;
  // EPERM means it runs under another user, and its file stays.
  return pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code ignored;
    if (IsStale(entry->path()) && entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
  }
}

// Renames and new entries reach the disk with the folder that holds them. The files are in
// place by then, so a folder that cannot be flushed fails nothing.
void FlushFolder(const fs::path& folder) {
  // A target without a folder part lies in the current directory.
  const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

StagedFiles::~StagedFiles() {
  if (committed_) return;
  std::error_code ignored;
  for (const Staged& file : staged_) fs::remove(file.temporary, ignored);
  // Innermost folders go first, since remove takes a folder only when it is empty; one that has
  // gained other files stays.
  for (auto folder = createdFolders_.rbegin(); folder != createdFolders_.rend(); ++folder) {
    fs::remove(*folder, ignored);
  }
}

void StagedFiles::Add(const fs::path& target, const std::vector<uint8_t>& bytes, const std::string& origin) {
  // Normalising makes "a/./b" and "a/b" the same target. The comparison is purely textual, so two
  // routes through a symbolic link count as different.
  if (!targets_.insert(target.lexically_normal()).second) Fail(target, "written twice", origin);
  CreateFolders(target.parent_path(), target, origin);
  if (folders_.insert(target.parent_path()).second) RemoveStaleTemporaries(target.parent_path());
  std::error_code error;
  // Found here, before anything is renamed, instead of halfway through Commit. symlink_status does
  // not follow links, so a link to a folder passes, and the rename replaces the link itself.
  if (fs::is_directory(fs::symlink_status(target, error))) Fail(target, "is a folder", origin);
  staged_.push_back({WriteTemporary(target, bytes, origin), target, origin});
}

void StagedFiles::Commit() {
  for (size_t i = 0; i < staged_.size(); ++i) {
    if (std::rename(staged_[i].temporary.c_str(), staged_[i].target.c_str()) != 0) {
      // Saved first, because the calls below may change errno.
      const int reason = errno;
      // The first i files are already in place. Dropping them puts the failed one at the front for
      // the message and leaves the destructor just the temporaries that still exist.
      staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(i));
      createdFolders_.clear();  // the files already in place keep theirs
      Fail(staged_.front().target, std::strerror(reason), staged_.front().origin);
    }
  }
  // Set before the flushing, so that nothing from here on can make the destructor remove folders
  // now in use.
  committed_ = true;
  // A new folder's own entry is stored in its parent, so that is what needs flushing.
  for (const fs::path& folder : createdFolders_) FlushFolder(folder.parent_path());
  for (const fs::path& folder : folders_) FlushFolder(folder);
}

void StagedFiles::Fail(const fs::path& target, const std::string& reason, const std::string& origin) {
  throw std::runtime_error((origin.empty() ? "" : origin + ": ") + "cannot write " + target.string() + ": " +
                           reason);
}

// Makes the folder and its missing parents one by one, remembering each for the clean-up.
void StagedFiles::CreateFolders(const fs::path& folder, const fs::path& target, const std::string& origin) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path()) {
    missing.push_back(at);
    // The root is its own parent, so without this the walk would not end.
    if (at == at.parent_path()) break;
  }
  // Collected from the innermost outwards, so made in reverse: a parent has to exist before its
  // child.
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    if (mkdir(at->c_str(), 0777) != 0) Fail(target, std::strerror(errno), origin);
    createdFolders_.push_back(*at);
  }
}

fs::path StagedFiles::WriteTemporary(const fs::path& target, const std::vector<uint8_t>& bytes,
                                     const std::string& origin) const {
  for (unsigned attempt = 0;; ++attempt) {
    const fs::path temporary = TemporaryName(target, attempt);
    // O_EXCL refuses a name that exists, so no file is overwritten. The second file staged in a
    // folder finds number 0 taken and moves on to 1.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) Fail(target, std::strerror(errno), origin);
    const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    // close may overwrite errno, so the reason for a failed write or fsync is kept before it;
    // errno after close counts only when the writing succeeded.
    const int writeError = errno;
    const bool closed = close(descriptor) == 0;
    if (!written || !closed) {
      const int reason = written ? errno : writeError;
      unlink(temporary.c_str());
      Fail(target, std::strerror(reason), origin);
    }
    return temporary;
  }
}

}  // namespace formats
