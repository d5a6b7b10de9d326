/*
 * Opens a resource by ID in two ways, both throwing at the caller's site when it is missing or
 * empty: CZR_ResourceFile holds a stream for its own lifetime, while OpenBlockResource leaves the
 * resource open on the server's block stream.
 */
#include "Kernel/ZR_ResourceOpening.h"

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_ResourceServer.h"

void ThrowFatalAt(ThrowSite site, const char* message) {
  throw CZR_FatalExeption(message, nullptr, site.file, site.line, true, false, false);
}

CZR_ResourceFile::CZR_ResourceFile(CZR_IOManager* io, ResourceID id, const char* zeroSizeFormat, ThrowSite site)
    : m_io(io), m_stream(io ? io->OpenRead(id) : nullptr) {
  // A null io ends here too, before it is used below.
  if (!m_stream) ThrowFatalAt(site, kReadUnopenedText);
  m_size = io->GetFileSize(id);
  if (m_size == 0) {
    // A constructor that throws gets no destructor call, so the stream is released here.
    if (!m_io->IsArchiveStream(m_stream)) std::fclose(m_stream);
    ThrowFatalAt(site, FormatString(zeroSizeFormat, id).c_str());
  }
}

CZR_ResourceFile::~CZR_ResourceFile() {
  if (!m_io->IsArchiveStream(m_stream)) std::fclose(m_stream);
}

void OpenBlockResource(CZR_ResourceServer* resources, ResourceID id, const char* unopenedMessage,
                       const char* zeroSizeFormat, ThrowSite site) {
  if (!resources->OpenStream(id)) ThrowFatalAt(site, unopenedMessage);
  if (resources->IOManager()->GetFileSize(id) == 0) ThrowFatalAt(site, FormatString(zeroSizeFormat, id).c_str());
}
