/*
 * Decodes the archive's directory in one forward pass: the bytes are read into memory and
 * unscrambled, then a cursor takes them field by field. Each group's header is followed directly
 * by its entries, so the fields must be read in exactly the stored order. Any fault ends the pass
 * with a throw, and the groups and entries added before it stay in the name server. A null stream
 * counts as an empty directory and fails at the group count.
 */
#include "Kernel/ZR_ArchiveDirectory.h"

#include <cstring>
#include <string>
#include <vector>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_NameServer.h"

namespace {

// Reads the fields of the unscrambled directory, never past its end.
class DirectoryCursor {
 public:
  explicit DirectoryCursor(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

  std::uint16_t U16(const char* field) {
    Need(2, field);
    // Low byte first: the bytes 34 12 (hex) give 0x1234.
    std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
    m_at += 2;
    return value;
  }

  std::uint32_t U32(const char* field) {
    Need(4, field);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | m_bytes[m_at + i];
    m_at += 4;
    return value;
  }

  // A zero-terminated text of at most archive::kMaxDirectoryText characters.
  std::string Text(const char* field, bool mayBeEmpty) {
    size_t start = m_at;
    // The search covers only the bytes that are left, so a text cut off by the end of the
    // directory is reported instead of being read past it.
    const void* zero = std::memchr(m_bytes.data() + start, 0, m_bytes.size() - start);
    if (!zero) Fail("unterminated", field);
    size_t length = static_cast<const unsigned char*>(zero) - (m_bytes.data() + start);
    if (length > archive::kMaxDirectoryText) Fail("too long", field);
    if (length == 0 && !mayBeEmpty) Fail("empty", field);
    // The cursor moves only after the checks, so a fault gives the position where the text starts.
    // The extra 1 steps over the terminating zero.
    m_at = start + length + 1;
    return std::string(reinterpret_cast<const char*>(m_bytes.data() + start), length);
  }

  // Never returns, which lets callers go on without handling the failed case, as Text does after
  // its null test.
  [[noreturn]] void Fail(const char* fault, const char* field) const {
    ZR_THROW_FATAL(FormatString("Resource directory corrupted: %s %s at byte %zu of %zu", fault,
                                field, m_at, m_bytes.size())
                       .c_str(),
                   nullptr, false, false, false);
  }

 private:
  void Need(size_t size, const char* field) const {
    // The cursor never passes the end, so this subtraction cannot wrap below zero.
    if (m_bytes.size() - m_at < size) Fail("truncated", field);
  }

  std::vector<unsigned char> m_bytes;
  size_t m_at = 0;
};

// A short read is no fault here: the buffer shrinks to what arrived, and the cursor reports a
// missing field later. Bytes behind the directory may be read too; they are ignored, because the
// counts decide where parsing stops.
std::vector<unsigned char> ReadUnscrambled(std::FILE* stream) {
  std::vector<unsigned char> bytes(archive::kMaxDirectorySize);
  size_t read = stream ? std::fread(bytes.data(), 1, bytes.size(), stream) : 0;
  bytes.resize(read);
  // The position folded into each byte counts from the directory's first byte, not from the start
  // of the archive.
  for (size_t i = 0; i < read; ++i) bytes[i] = archive::UnscrambleByte(bytes[i], i);
  return bytes;
}

void ReadEntries(DirectoryCursor& cursor, CZR_NameServer& names, std::uint16_t group) {
  std::uint16_t count = cursor.U16("entry count");
  for (std::uint16_t e = 0; e < count; ++e) {
    std::string name = cursor.Text("entry name", false);
    // The same exclusive or that masked the offset restores it: a stored 0xA5C3691E becomes
    // 0xFFFFFFFF, the mark of a loose file.
    std::uint32_t offset = cursor.U32("entry offset") ^ archive::kOffsetMask;
    std::uint32_t size = cursor.U32("entry size");
    if (!names.AddEntry(name.c_str(), group, offset, size)) cursor.Fail("too many", "entries");
  }
}

}  // namespace

void ReadArchiveDirectory(std::FILE* stream, CZR_NameServer& names) {
  DirectoryCursor cursor(ReadUnscrambled(stream));
  std::uint16_t groupCount = cursor.U16("group count");
  for (std::uint16_t g = 0; g < groupCount; ++g) {
    std::string name = cursor.Text("group name", false);
    std::string path = cursor.Text("group path", true);
    std::string folder = cursor.Text("group folder", true);
    std::uint32_t typeKey = cursor.U32("group type key");
    std::uint32_t value = cursor.U32("group value");
    // Taken before AddGroup, while the count is still the index the new group is to get; read
    // afterwards it would be one too high for the entries.
    std::uint16_t index = names.GroupCount();
    ResourceGroup* group = names.AddGroup(name.c_str(), path.c_str(), folder.c_str());
    if (!group) cursor.Fail("too many", "groups");
    group->typeKey = typeKey;
    group->value = value;
    ReadEntries(cursor, names, index);
  }
}
