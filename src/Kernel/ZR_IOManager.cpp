/*
 * Finds the bytes behind a resource ID, either at an offset in the one open archive or in a loose
 * file under the program's SRC_Resource folder. The name server supplies path, offset and size;
 * archive mode and the entry's offset then decide between the two sources. Loose paths are checked
 * for climbing before they are opened, and a loose file that cannot be opened is a fatal error.
 */
#include "Kernel/ZR_IOManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "platform/win32/win32.h"

namespace {

// A path from the directory may not climb out of "SRC_Resource".
bool ClimbsOut(const std::string& relative) {
  // Splits at both kinds of slash and compares whole parts: "\a\..\b" is refused, while "\a..b"
  // passes because its dots are only part of a name.
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("\\/", start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string FullLoosePath(const std::string& relative) {
  // No separator is added, so the relative path must bring its own leading backslash.
  return GlobalProgramDir + "\\SRC_Resource" + relative;
}

// Opens a regular file only: a folder opens under POSIX but cannot be read.
std::FILE* OpenFile(const std::string& gamePath, const char* mode) {
  std::FILE* file = std::fopen(win32::ResolvePath(gamePath).c_str(), mode);
  struct stat info;
  // Asks the opened stream and not the path, so the answer concerns the very file that will be
  // used.
  if (file && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

[[noreturn]] void ThrowCannotOpen(const char* format, const std::string& relative) {
  ZR_THROW_FATAL(FormatString(format, CZR_IOManager::DisplayPath(relative).c_str()).c_str(), nullptr,
                 true, false, false);
}

std::FILE* OpenLooseForReading(const std::string& relative) {
  // A climbing path is never opened and ends in the same error as a missing file.
  std::FILE* file = ClimbsOut(relative) ? nullptr : OpenFile(FullLoosePath(relative), "rb");
  if (!file) ThrowCannotOpen("Невозможно открыть файл %s для чтения.", relative);
  return file;
}

std::uint64_t LooseFileLength(const std::string& relative) {
  std::FILE* file = OpenLooseForReading(relative);
  struct stat info;
  const off_t length = fstat(fileno(file), &info) == 0 ? info.st_size : 0;
  std::fclose(file);
  return static_cast<std::uint64_t>(length);
}

}  // namespace

CZR_IOManager::CZR_IOManager(std::FILE* archive, CZR_NameServer* names, CZR_GameMainFrame* frame)
    : m_archiveMode(archive != nullptr), m_names(names), m_archive(archive), m_frame(frame) {}

std::optional<std::string> CZR_IOManager::RelativePath(ResourceID id) const {
  if (id == kNoResource || !m_names) return std::nullopt;
  return m_names->GetPath(id);
}

// An unknown ID gives 0, but a missing loose file throws, because measuring it means opening it.
std::uint32_t CZR_IOManager::GetFileSize(ResourceID id) const {
  std::optional<std::string> relative = RelativePath(id);
  if (!relative) return 0;
  const ResourceEntry* entry = m_names->GetEntryRecord(id);
  if (m_archiveMode && entry->offset != archive::kLooseOffset) return entry->size;
  const std::uint64_t length = LooseFileLength(*relative);
  if (!m_archiveMode) {
    // Clamps instead of truncating: a 5 GiB file reports 4294967295, not the 1 GiB left in the low
    // 32 bits.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, std::numeric_limits<std::uint32_t>::max()));
  }
  // The directory's size stands for a loose entry, but only what the file really holds can
  // be read: a larger claim would have readers allocate and wait for bytes that never come.
  if (entry->size > length) {
    ZR_THROW_FATAL(FormatString("Loose file %s holds %llu bytes, the directory claims %u",
                                DisplayPath(*relative).c_str(), static_cast<unsigned long long>(length),
                                static_cast<unsigned>(entry->size))
                       .c_str(),
                   nullptr, true, false, false);
  }
  // A longer file is accepted: with 500 bytes on disk and 300 claimed, the result is 300.
  return entry->size;
}

// Who closes the stream depends on the source. An archive entry returns the shared archive stream,
// which must stay open and which the next such call repositions; a loose entry returns a new
// stream for the caller to close.
std::FILE* CZR_IOManager::OpenRead(ResourceID id) const {
  std::optional<std::string> relative = RelativePath(id);
  if (!relative) return nullptr;
  std::uint32_t offset = m_names->GetEntryRecord(id)->offset;
  if (m_archiveMode && offset != archive::kLooseOffset) {
    // A spare stream alone sets archive mode but holds no archive to read from.
    if (!m_archive || std::fseek(m_archive, static_cast<long>(offset), SEEK_SET) != 0) return nullptr;
    return m_archive;
  }
  return OpenLooseForReading(*relative);
}

// Writes go to the loose file even in archive mode, and opening empties an existing one. Unlike in
// OpenRead, an ID without a path is fatal.
std::FILE* CZR_IOManager::OpenWrite(ResourceID id) const {
  if (id == kNoResource || !m_names) return nullptr;
  std::optional<std::string> relative = m_names->GetPath(id);
  if (!relative) {
    ZR_THROW_FATAL(FormatString("Попытка записи файла по идентификатору %ld,\n не найденному в таблице имён",
                                static_cast<long>(id))
                       .c_str(),
                   nullptr, true, false, false);
  }
  std::FILE* file = ClimbsOut(*relative) ? nullptr : OpenFile(FullLoosePath(*relative), "wb");
  if (!file) ThrowCannotOpen("Невозможно открыть файл %s для записи.", *relative);
  return file;
}

std::optional<std::string> CZR_IOManager::GetLoosePath(ResourceID id) const {
  if (id == kNoResource) return "None";
  // Archive mode gives no path even for entries that are stored loose.
  if (m_archiveMode) return std::nullopt;
  std::optional<std::string> relative = RelativePath(id);
  if (!relative || ClimbsOut(*relative)) return std::nullopt;
  return FullLoosePath(*relative);
}

std::string CZR_IOManager::DisplayPath(const std::string& path) {
  size_t last = path.rfind('\\');
  // The search resumes one before the last backslash; at position 0 that would wrap around, hence
  // the test. "\a\b\c.tga" keeps the tail "\b\c.tga".
  size_t secondLast = last == std::string::npos || last == 0 ? std::string::npos : path.rfind('\\', last - 1);
  return "RESOURCE\\" + (secondLast == std::string::npos ? path : path.substr(secondLast));
}

const char* CZR_IOManager::GetGroupPath(ResourceID id) const {
  const ResourceGroup* group = m_names ? m_names->GetGroup(GroupOf(id)) : nullptr;
  // Points into the group's own string, so it is valid only while that group stays unchanged.
  return group ? group->path.c_str() : nullptr;
}

void CZR_IOManager::SetSpareFile(std::FILE* stream) {
  m_spare = stream;
  // Passing null clears the spare stream but does not leave archive mode.
  if (stream) m_archiveMode = true;
}
