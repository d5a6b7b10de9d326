/*
 * Opens the resource archive and refuses a bad one at once. One FILE* passes through the steps in
 * order: the magic is read from the start, a directory offset from a fixed position, and the name
 * server then loads the directory from there. The entries it now holds are compared with the
 * file's length, so a truncated archive fails here and not at some later read.
 */
#include "Kernel/ZR_ResourceArchive.h"

#include <sys/stat.h>

#include <cctype>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_NameServer.h"
#include "platform/win32/win32.h"

namespace {

constexpr char kArchiveName[] = "Resource.tdf";

// Closes the archive before throwing, as a raw FILE* has no destructor to do it; null is for the
// case where nothing was opened.
[[noreturn]] void Fail(std::FILE* archive, const std::string& message) {
  if (archive) std::fclose(archive);
  ZR_THROW_FATAL(message.c_str(), kArchiveUserMessage, false, false, false);
}

// A short read is refused before the loop, which so stays within the bytes read. Only the file's
// side is upper-cased.
bool MagicMatches(const unsigned char* bytes, size_t read) {
  if (read != archive::kMagic.size()) return false;
  for (size_t i = 0; i < read; ++i) {
    if (std::toupper(bytes[i]) != archive::kMagic[i]) return false;
  }
  return true;
}

// The bytes as text, with anything but printable ASCII written as \xNN.
std::string Escaped(const unsigned char* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    // The backslash is escaped too, so that a real one (\x5C) can't be taken for the start of an
    // escape.
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '\\') {
      text += static_cast<char>(bytes[i]);
    } else {
      text += FormatString("\\x%02X", bytes[i]);
    }
  }
  return text;
}

bool ReadDirectoryOffset(std::FILE* archive, std::uint32_t& offset) {
  unsigned char bytes[4];
  if (std::fseek(archive, archive::kDirectoryOffsetPosition, SEEK_SET) != 0 ||
      std::fread(bytes, 1, 4, archive) != 4) {
    return false;
  }
  // Lowest byte first: 10 02 01 00 gives 0x00010210. The top byte is widened to unsigned before
  // its shift, which could otherwise reach an int's sign bit.
  offset = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  return true;
}

// Every archive entry's data must lie within the file.
bool EntriesFit(const CZR_NameServer& names, std::uint64_t fileLength) {
  for (std::uint16_t g = 0; g < names.GroupCount(); ++g) {
    const ResourceGroup* group = names.GetGroup(g);
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      const ResourceEntry* entry = group->entries.ValueAt(e);
      // This offset is a marker and not a position, so there is no range to test.
      if (entry->offset == archive::kLooseOffset) continue;
      // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass. Data ending
      // exactly at the file's end fits.
      if (std::uint64_t{entry->offset} + entry->size > fileLength) return false;
    }
  }
  return true;
}

bool LoadDirectory(std::FILE* archive, CZR_NameServer& names) {
  std::uint32_t offset = 0;
  struct stat info;
  // The seek must come last, because reading the offset moves the stream and Load starts from
  // where it stands.
  if (!ReadDirectoryOffset(archive, offset) || fstat(fileno(archive), &info) != 0 ||
      std::fseek(archive, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  try {
    names.Load(archive);
  } catch (...) {
    return false;
  }
  return EntriesFit(names, static_cast<std::uint64_t>(info.st_size));
}

}  // namespace

std::FILE* OpenResourceArchive(const std::string& programDirectory, CZR_NameServer& names) {
  std::string path = programDirectory + "\\RESOURCE\\" + kArchiveName;
  std::FILE* archive = std::fopen(win32::ResolvePath(path).c_str(), "rb");
  if (!archive) Fail(nullptr, FormatString("Невозможно открыть файл %s для чтения.", path.c_str()));

  unsigned char magic[4];
  size_t read = std::fread(magic, 1, sizeof magic, archive);
  if (!MagicMatches(magic, read)) {
    Fail(archive, std::string("signature is falied \nResource file:") + kArchiveName +
                      "\nSignature read is:" + Escaped(magic, read));
  }
  if (!LoadDirectory(archive, names)) Fail(archive, std::string("File ") + kArchiveName + " is corrupted");
  return archive;
}
