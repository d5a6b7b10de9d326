// One resource opened for reading by a load-by-ID server: the stream is closed at the end
// unless it is the shared archive stream. Every failure is the kernel's fatal exception,
// naming the server's source file and the line that opened the resource.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;

// Opens the resource for the code that writes it.
#define ZR_RESOURCE_READ(io, id) CZR_ResourceRead((io), (id), __FILE__, __LINE__)

// The kernel's text for a read from a stream that is not open.
inline constexpr char kReadUnopenedMessage[] = "Попытка чтения из неоткрытого для чтения файла";

class CZR_ResourceRead {
 public:
  // Fails with kReadUnopenedMessage when the resource cannot be opened.
  CZR_ResourceRead(CZR_IOManager* io, ResourceID id, const char* file, std::int32_t line);
  ~CZR_ResourceRead();
  CZR_ResourceRead(const CZR_ResourceRead&) = delete;
  CZR_ResourceRead& operator=(const CZR_ResourceRead&) = delete;

  std::uint32_t Size() const;
  // Exactly size bytes, which the resource must hold; "Ошибка при чтении из файла %s" else.
  void Read(void* destination, std::size_t size) const;
  std::vector<std::uint8_t> ReadAll() const;

 private:
  [[noreturn]] void Fail(const char* message) const;

  CZR_IOManager* m_io;
  ResourceID m_id;
  const char* m_file;
  std::int32_t m_line;
  std::FILE* m_stream;
};
