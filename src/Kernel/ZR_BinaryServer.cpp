/*
 * Reads and writes typed values, strings and sized blocks through one read stream and one write
 * stream, each of which must be opened first. Multi-byte numbers are read low byte first, and
 * every read is held to the bytes left in the resource. Failed reads and writes throw, so the 1
 * that the read methods return carries no error information; only the opening methods report
 * failure by their result. The id of the resource opened last is kept for the error messages.
 */
#include "Kernel/ZR_BinaryServer.h"

#include <bit>
#include <cstring>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

namespace {

constexpr char kReadUnopened[] = "Попытка чтения из неоткрытого для чтения файла";
constexpr char kWriteUnopened[] = "Попытка записи в неоткрытый для записи файл";

// Never gives null, so the result can go straight into a %s.
const char* ResourceName(const CZR_IOManager* io, ResourceID id) {
  const char* name = io && io->NameServer() ? io->NameServer()->NameOf(id) : nullptr;
  return name ? name : (id == kNoResource ? "None" : "");
}

}  // namespace

CZR_BinaryServer::CZR_BinaryServer(CZR_IOManager* io) : m_io(io) {}

CZR_BinaryServer::~CZR_BinaryServer() {
  CloseRead();
  CloseWrite();
}

bool CZR_BinaryServer::OpenRead(ResourceID id) {
  CloseRead();
  m_currentId = kNoResource;
  m_read = m_io ? m_io->OpenRead(id) : nullptr;
  // The archive's stream is not this object's to close, so ownership is noted here for CloseRead;
  // any other stream is closed there.
  m_readOwned = m_read && !m_io->IsArchiveStream(m_read);
  if (!m_read) return false;
  m_currentId = id;
  // Bounds the reads by the resource's own size. In the archive's stream the end of the file would
  // not stop a read from running on into other data.
  m_readLeft = m_io->GetFileSize(id);
  return true;
}

void CZR_BinaryServer::CloseRead() {
  if (m_read && m_readOwned) std::fclose(m_read);
  m_read = nullptr;
  m_readOwned = false;
  m_readLeft = 0;
}

bool CZR_BinaryServer::OpenWrite(ResourceID id) {
  CloseWrite();
  m_currentId = kNoResource;
  m_write = m_io ? m_io->OpenWrite(id) : nullptr;
  if (m_write) m_currentId = id;
  return m_write != nullptr;
}

void CZR_BinaryServer::CloseWrite() {
  if (m_write) std::fclose(m_write);
  m_write = nullptr;
}

int CZR_BinaryServer::ReadInt(std::int32_t& value) {
  value = static_cast<std::int32_t>(ReadU32());
  return 1;
}

int CZR_BinaryServer::ReadInt(std::uint32_t& value) {
  value = ReadU32();
  return 1;
}

int CZR_BinaryServer::ReadInt(float& value) {
  // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0f.
  value = std::bit_cast<float>(ReadU32());
  return 1;
}

int CZR_BinaryServer::ReadShort(std::int16_t& value) {
  value = static_cast<std::int16_t>(ReadU16());
  return 1;
}

int CZR_BinaryServer::ReadShort(std::uint16_t& value) {
  value = ReadU16();
  return 1;
}

int CZR_BinaryServer::ReadByte(std::uint8_t& value) {
  ReadExactly(&value, 1);
  return 1;
}

// Collects into a local buffer, so the caller's text is unchanged if the read throws.
int CZR_BinaryServer::ReadString(std::string& text) {
  if (!m_read) ZR_THROW_FATAL(kReadUnopened, nullptr, true, false, false);
  std::string buffer;
  for (;;) {
    const int c = ReadChar();
    if (c == 0) break;
    // Tested after the zero check, so a text of exactly kStringBuffer - 1 characters still passes;
    // one more character fails.
    if (buffer.size() == kStringBuffer - 1) FailRead();
    buffer.push_back(static_cast<char>(c));
  }
  text = std::move(buffer);
  return 1;
}

int CZR_BinaryServer::ReadBlock(ParamBlock& block, size_t capacity) {
  if (!m_read) ZR_THROW_FATAL(kReadUnopened, nullptr, true, false, false);
  std::uint32_t size = ReadU32();
  // The stored size counts the whole block, its own field included. The lower bound keeps the
  // subtraction below from wrapping, the upper one keeps the read within the caller's memory.
  if (size < kParamBlockHeaderSize || size > capacity) FailRead();
  // Fills the block from just behind its size field, which must therefore be its first member. The
  // size is set last, so a failed read leaves the old one, though other bytes may already be
  // overwritten.
  ReadExactly(reinterpret_cast<unsigned char*>(&block) + sizeof block.size, size - sizeof block.size);
  block.size = size;
  return 1;
}

int CZR_BinaryServer::ReadBlock(ParamBlock& block, size_t capacity, std::uint32_t kind, const char* what) {
  const std::uint32_t kept = block.size;
  ReadBlock(block, capacity);
  if (block.kind == kind) return 1;
  // ReadBlock has already stored the new size, so the old one is put back before the throw; the
  // rest of the block keeps what was read.
  block.size = kept;
  ZR_THROW_FATAL(FormatString("%s: a block of kind %u where a %s, kind %u, is expected",
                              ResourceName(m_io, m_currentId), block.kind, what, kind)
                     .c_str(),
                 nullptr, true, false, false);
}

void CZR_BinaryServer::WriteBlock(const ParamBlock& block, size_t capacity) {
  if (!m_write) ZR_THROW_FATAL(kWriteUnopened, nullptr, true, false, false);
  if (block.size < kParamBlockHeaderSize || block.size > capacity) FailWrite();
  WriteExactly(&block, block.size);
}

void CZR_BinaryServer::WriteString(const char* text) {
  if (!m_write) ZR_THROW_FATAL(kWriteUnopened, nullptr, true, false, false);
  // Null is written as an empty text, a single zero byte; "AB" takes three bytes. ReadString
  // relies on that zero to find the end.
  WriteExactly(text ? text : "", std::strlen(text ? text : "") + 1);
}

void CZR_BinaryServer::ReadExactly(void* destination, size_t size) {
  if (!m_read) ZR_THROW_FATAL(kReadUnopened, nullptr, true, false, false);
  // The limit is tested first, so a request that is too large does not touch the stream. The count
  // goes down only after a complete read.
  if (size > m_readLeft || std::fread(destination, 1, size, m_read) != size) FailRead();
  m_readLeft -= static_cast<std::uint32_t>(size);
}

int CZR_BinaryServer::ReadChar() {
  // Running out of bytes before the terminating zero ends in a throw, so ReadString cannot loop
  // for ever.
  const int c = m_readLeft > 0 ? std::fgetc(m_read) : EOF;
  if (c == EOF) FailRead();
  --m_readLeft;
  return c;
}

std::uint32_t CZR_BinaryServer::ReadU32() {
  unsigned char bytes[4];
  ReadExactly(bytes, sizeof bytes);
  // The top byte is widened to unsigned before its shift, since a value of 0x80 or more would not
  // fit a signed int.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t CZR_BinaryServer::ReadU16() {
  unsigned char bytes[2];
  ReadExactly(bytes, sizeof bytes);
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void CZR_BinaryServer::WriteExactly(const void* source, size_t size) {
  // Flushing on every write makes a failure that buffering would hide show up at the write that
  // caused it.
  if (std::fwrite(source, 1, size, m_write) != size || std::fflush(m_write) != 0) FailWrite();
}

void CZR_BinaryServer::FailRead() const {
  ZR_THROW_FATAL(FormatString("Ошибка при чтении из файла %s", ResourceName(m_io, m_currentId)).c_str(),
                 nullptr, true, false, false);
}

void CZR_BinaryServer::FailWrite() const {
  ZR_THROW_FATAL(FormatString("Ошибка при записи в файл %s", ResourceName(m_io, m_currentId)).c_str(),
                 nullptr, true, false, false);
}
