#include "Kernel/ZR_SaveFile.h"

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

// Every failure of the write is reported as the game frame's save, where the player's
// settings and advance are at stake; the dialog is the application error's.
[[noreturn]] void FailToWrite() {
  throw CZR_FatalExeption("Can not Create Tmp file", nullptr, "ZR_GameMainFrame_Child", 670, true,
                          false, false);
}

// The file's bytes, at most one more than a save file can hold; none when it cannot be read.
bool ReadBounded(const std::string& resolvedPath, std::vector<std::uint8_t>& bytes) {
  std::FILE* stream = std::fopen(resolvedPath.c_str(), "rb");
  if (!stream) return false;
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

// A file that is there and is not a save file of this version (or cannot be read to tell)
// is another program's or another version's data, which the new file must not destroy.
bool NeedsBackup(const std::string& resolvedPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(resolvedPath, error)) return false;
  std::vector<std::uint8_t> bytes;
  return !ReadBounded(resolvedPath, bytes) || !IsSaveImageOfThisVersion(bytes);
}

}  // namespace

std::string SaveFilePath() { return GlobalProgramDir + "\\" + save_file::kFileName; }

SaveContents ReadSaveFile(const std::string& path) {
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
  if (NeedsBackup(target) && std::rename(target.c_str(), win32::ResolvePath(path + ".bak").c_str()) != 0) {
    unlink(temporary.c_str());
    FailToWrite();
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    FailToWrite();
  }
}
