#include "Kernel/ZR_MessageServer.h"

#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

namespace {

constexpr char kBlank[] = " ";

bool ReadU16s(std::FILE* stream, std::vector<std::uint16_t>& values) {
  for (std::uint16_t& value : values) {
    unsigned char bytes[2];
    if (std::fread(bytes, 1, 2, stream) != 2) return false;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  }
  return true;
}

}  // namespace

CZR_MessageServer::CZR_MessageServer(CZR_IOManager* io, int language)
    : m_language(language), m_io(io), m_names(io ? io->NameServer() : nullptr) {
  m_cache = EmptyCache();
}

std::vector<std::optional<std::string>> CZR_MessageServer::EmptyCache() const {
  return std::vector<std::optional<std::string>>(m_names ? m_names->CountOfType(kTypeKey) : 0);
}

const char* CZR_MessageServer::GetText(ResourceID id) {
  if (id == kNoResource || !m_names) return kBlank;
  int slot = m_names->IdToIndex(id);
  if (slot < 0 || slot >= SlotCount()) return kBlank;
  std::optional<std::string>& text = m_cache[slot];
  if (!text) text = LoadText(id);
  return text ? text->c_str() : kBlank;
}

std::optional<std::string> CZR_MessageServer::LoadText(ResourceID id) const {
  std::FILE* stream = m_io ? m_io->OpenRead(id) : nullptr;
  if (!stream) return std::nullopt;
  std::optional<std::string> text = ReadText(stream);
  if (!m_io->IsArchiveStream(stream)) std::fclose(stream);
  return text;
}

std::optional<std::string> CZR_MessageServer::ReadText(std::FILE* stream) const {
  unsigned char countBytes[2];
  if (!stream || std::fread(countBytes, 1, 2, stream) != 2) return std::nullopt;
  size_t count = countBytes[0] | (countBytes[1] << 8);
  if (count == 0) return std::nullopt;
  std::vector<std::uint16_t> languages(count), lengths(count);
  if (!ReadU16s(stream, languages) || !ReadU16s(stream, lengths)) return std::nullopt;
  size_t chosen = 0;
  for (size_t k = 0; k < count; ++k) {
    if (languages[k] == m_language) chosen = k;
  }
  long skip = 0;
  for (size_t k = 0; k < chosen; ++k) skip += lengths[k];
  if (skip > 0 && std::fseek(stream, skip, SEEK_CUR) != 0) return std::nullopt;
  std::string text(lengths[chosen], '\0');
  if (std::fread(text.data(), 1, text.size(), stream) != text.size()) return std::nullopt;
  return text;
}

void CZR_MessageServer::SetLanguage(int language, bool reload) {
  m_language = language;
  if (reload) Reload();
}

void CZR_MessageServer::Reload() {
  std::vector<std::optional<std::string>> cache = EmptyCache();
  for (size_t slot = 0; slot < m_cache.size() && slot < cache.size(); ++slot) {
    if (m_cache[slot]) cache[slot] = LoadText(m_names->IndexToId(static_cast<int>(slot), kTypeKey));
  }
  m_cache = std::move(cache);
}

void CZR_MessageServer::Reset() { m_cache = EmptyCache(); }

int CZR_MessageServer::LanguageIndex() const {
  switch (m_language) {
    case 1049: return 0;
    case 1036: return 2;
    case 1031: return 3;
    default: return 1;
  }
}
