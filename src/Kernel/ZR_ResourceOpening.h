// The opening steps the load-by-ID servers share. A resource that does not open, or that is
// empty, is fatal (application error), reported at the calling server's file and line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;
class CZR_ResourceServer;

inline constexpr char kReadUnopenedText[] = "Попытка чтения из неоткрытого для чтения файла";

// Where a server raises its failures.
struct ThrowSite {
  const char* file;
  int line;
};
#define ZR_HERE (ThrowSite{__FILE__, __LINE__})

// One resource opened through the IO manager for a reader of its own: its stream and size.
// The stream is closed at the end unless it is the shared archive stream.
class CZR_ResourceFile {
 public:
  // Fatal with kReadUnopenedText when no stream opens, and with the zero-size format (one
  // %d, for the ID) when the resource is empty.
  CZR_ResourceFile(CZR_IOManager* io, ResourceID id, const char* zeroSizeFormat, ThrowSite site);
  ~CZR_ResourceFile();
  CZR_ResourceFile(const CZR_ResourceFile&) = delete;
  CZR_ResourceFile& operator=(const CZR_ResourceFile&) = delete;

  std::FILE* Stream() const { return m_stream; }
  std::uint32_t Size() const { return m_size; }

 private:
  CZR_IOManager* m_io;
  std::FILE* m_stream;
  std::uint32_t m_size = 0;
};

// Opens the resource on the resource server's block stream. Fatal with the message when no
// stream opens (the stream's current ID is then -1), and with the zero-size format when the
// resource is empty.
void OpenBlockResource(CZR_ResourceServer* resources, ResourceID id, const char* unopenedMessage,
                       const char* zeroSizeFormat, ThrowSite site);

// A fatal application error raised at the site.
[[noreturn]] void ThrowFatalAt(ThrowSite site, const char* message);
