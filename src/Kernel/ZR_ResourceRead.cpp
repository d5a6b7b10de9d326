/*
 * Holds one resource's stream from construction to destruction; reads go on from where the stream
 * stands, and failures carry the file and line given at construction.
 */
#include "Kernel/ZR_ResourceRead.h"

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

CZR_ResourceRead::CZR_ResourceRead(CZR_IOManager* io, ResourceID id, const char* file, std::int32_t line)
    : m_io(io), m_id(id), m_file(file), m_line(line), m_stream(io->OpenRead(id)) {
  // Throwing here means the destructor never runs with a null stream.
  if (!m_stream) Fail(kReadUnopenedMessage);
}

void CZR_ResourceRead::Fail(const char* message) const {
  throw CZR_FatalExeption(message, nullptr, m_file, m_line, true, false, false);
}

CZR_ResourceRead::~CZR_ResourceRead() {
  if (!m_io->IsArchiveStream(m_stream)) std::fclose(m_stream);
}

std::uint32_t CZR_ResourceRead::Size() const { return m_io->GetFileSize(m_id); }

void CZR_ResourceRead::Read(void* destination, std::size_t size) const {
  // A size of zero skips fread, so ReadAll of an empty resource gives an empty vector, whose
  // data() may be null.
  if (Size() < size || (size > 0 && std::fread(destination, 1, size, m_stream) != size)) {
    const char* name = m_io->NameServer() ? m_io->NameServer()->NameOf(m_id) : nullptr;
    Fail(FormatString("Ошибка при чтении из файла %s", name ? name : "").c_str());
  }
}

std::vector<std::uint8_t> CZR_ResourceRead::ReadAll() const {
  std::vector<std::uint8_t> bytes(Size());
  Read(bytes.data(), bytes.size());
  return bytes;
}
