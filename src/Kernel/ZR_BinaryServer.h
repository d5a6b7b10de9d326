// The block stream: opens one resource at a time by ID and reads or writes its little-endian
// values, zero-terminated texts and self-sized blocks. Reads stop at the resource's end as
// the directory gives it: on the shared archive stream the next entry's bytes follow. Every
// failed read or write throws CZR_FatalExeption with the application-error flag, naming the
// resource. It never closes the shared archive stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Kernel/ZR_ParamBlock.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;

class CZR_BinaryServer {
 public:
  // The longest text ReadString accepts is one less than this, its zero taking the last byte.
  static constexpr size_t kStringBuffer = 4096;

  explicit CZR_BinaryServer(CZR_IOManager* io);
  virtual ~CZR_BinaryServer();
  CZR_BinaryServer(const CZR_BinaryServer&) = delete;
  CZR_BinaryServer& operator=(const CZR_BinaryServer&) = delete;

  // Closes the previous read stream (unless it is the archive's) and opens the resource,
  // whose size bounds the reads; false, with the current ID -1, when no stream opens.
  bool OpenRead(ResourceID id);
  void CloseRead();
  // Closes the previous write stream and opens the resource's loose file for writing.
  bool OpenWrite(ResourceID id);
  void CloseWrite();

  // The typed reads return 1; they return only on success.
  int ReadInt(std::int32_t& value);
  int ReadInt(std::uint32_t& value);
  int ReadInt(float& value);
  int ReadShort(std::int16_t& value);
  int ReadShort(std::uint16_t& value);
  int ReadByte(std::uint8_t& value);
  // Reads up to and including the zero byte; the stream is left right after it.
  int ReadString(std::string& text);
  // Reads a self-sized block into a record of `capacity` bytes: the stored size first, then
  // the rest of the block after the record's size field; the size field is written only once
  // the rest has been read. A stored size below 8 or above the capacity is a read failure.
  int ReadBlock(ParamBlock& block, size_t capacity);
  // The same for a block of a known kind: a block of another kind is fatal, naming both
  // kinds and `what` the block should be ("level header").
  int ReadBlock(ParamBlock& block, size_t capacity, std::uint32_t kind, const char* what);

  // Writes as many bytes of the block as its size field says; a size below 8 or above the
  // record's capacity is a write failure.
  void WriteBlock(const ParamBlock& block, size_t capacity);
  // Writes the text and its terminating zero byte.
  void WriteString(const char* text);

  ResourceID CurrentId() const { return m_currentId; }
  std::FILE* ReadStream() const { return m_read; }
  // The bytes of the open resource not read yet.
  std::uint32_t ReadLeft() const { return m_readLeft; }

 private:
  void ReadExactly(void* destination, size_t size);
  int ReadChar();
  std::uint32_t ReadU32();
  std::uint16_t ReadU16();
  void WriteExactly(const void* source, size_t size);
  [[noreturn]] void FailRead() const;
  [[noreturn]] void FailWrite() const;

  CZR_IOManager* m_io;
  ResourceID m_currentId = kNoResource;
  std::FILE* m_read = nullptr;
  // The read stream is a loose file of ours to close. Kept at opening, so that closing
  // (in the destructor too) never asks the IO manager, which the main frame deletes first.
  bool m_readOwned = false;
  std::uint32_t m_readLeft = 0;
  std::FILE* m_write = nullptr;
};
