#include "Kernel/ZR_SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_SaveFileFormat.h"
#include "Kernel/ZR_StreamBytes.h"
#include "platform/win32/win32.h"

namespace {

// Save.cdf.bak, Save.cdf.bak.1 and Save.cdf.bak.2: a second damaged file does not cost the
// first, and a folder of damaged saves does not grow for ever.
constexpr int kBackupCount = 3;

// Every failure of the write is reported as the game frame's save, where the player's
// settings and advance are at stake; the dialog is the application error's.
[[noreturn]] void FailToWrite() {
  throw CZR_FatalExeption("Can not Create Tmp file", nullptr, "ZR_GameMainFrame_Child", 670, true,
                          false, false);
}

// The file's bytes, at most one more than a save file can hold; none when it cannot be read.
// Only a regular file is read, and it is opened without waiting, so that a pipe or a device
// put in its place cannot hold the start up: anything else reads as no bytes, a damaged save.
bool ReadBounded(const std::string& resolvedPath, std::vector<std::uint8_t>& bytes) {
  const int descriptor = open(resolvedPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    bytes.clear();
    return true;
  }
  std::FILE* stream = fdopen(descriptor, "rb");
  if (!stream) {
    close(descriptor);
    return false;
  }
  bytes = ReadStreamBytes(stream, save_file::kMaxFileSize + 1);
  std::fclose(stream);
  return true;
}

bool WriteFlushed(const std::string& resolvedPath, const std::vector<std::uint8_t>& bytes) {
  std::FILE* stream = std::fopen(resolvedPath.c_str(), "wb");
  if (!stream) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  written = std::fflush(stream) == 0 && written;
  written = written && fsync(fileno(stream)) == 0;
  return std::fclose(stream) == 0 && written;
}

// The renames of a save reach the disk with the folder that holds them. The save has
// replaced the file by then, so a failure here is not one of the save.
void FlushFolderOf(const std::string& resolvedPath) {
  const std::size_t slash = resolvedPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : resolvedPath.substr(0, slash + 1);
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// A file that is there and is not a save file of this version (or cannot be read to tell)
// is another program's or another version's data, which the new file must not destroy.
// A folder in its place is no data of ours to move; the save fails on it.
bool NeedsBackup(const std::string& resolvedPath) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(resolvedPath, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
  std::vector<std::uint8_t> bytes;
  return !ReadBounded(resolvedPath, bytes) || !IsSaveImageOfThisVersion(bytes);
}

std::string BackupPath(const std::string& path, int place) {
  return path + ".bak" + (place == 0 ? std::string() : "." + std::to_string(place));
}

}  // namespace

bool KeepSaveFileAsBackup(const std::string& path) {
  for (int place = kBackupCount - 1; place > 0; --place) {
    const std::string older = win32::ResolvePath(BackupPath(path, place - 1));
    if (access(older.c_str(), F_OK) == 0 &&
        std::rename(older.c_str(), win32::ResolvePath(BackupPath(path, place)).c_str()) != 0) {
      return false;
    }
  }
  return std::rename(win32::ResolvePath(path).c_str(), win32::ResolvePath(BackupPath(path, 0)).c_str()) == 0;
}

std::string SaveFilePath() { return GlobalProgramDir + "\\" + save_file::kFileName; }

SaveContents ReadSaveFile(const std::string& path) {
  // Left by a save that was killed before its rename; the single-copy guard keeps any
  // other run from saving here now.
  unlink(win32::ResolvePath(path + ".tmp").c_str());
  std::vector<std::uint8_t> bytes;
  if (!ReadBounded(win32::ResolvePath(path), bytes)) return DefaultSaveContents();
  SaveContents contents = DecodeSaveImage(bytes);
  if (contents.state == SaveImageState::kRefused && GlobalLog) {
    GlobalLog->Write("Save file of another version or damaged, not read: " + path + "\n");
  }
  return contents;
}

void WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& image) {
  const std::string target = win32::ResolvePath(path);
  const std::string temporary = win32::ResolvePath(path + ".tmp");
  if (!WriteFlushed(temporary, image)) {
    unlink(temporary.c_str());
    FailToWrite();
  }
  if (NeedsBackup(target) && !KeepSaveFileAsBackup(path)) {
    unlink(temporary.c_str());
    FailToWrite();
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    FailToWrite();
  }
  FlushFolderOf(target);
}
