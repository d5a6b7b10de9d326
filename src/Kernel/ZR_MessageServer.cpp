/*
 * Turns a message resource ID into a text through a cache with one optional string per slot.
 * GetText checks the ID, finds its slot and, when that is empty, has LoadText open the stream and
 * ReadText parse it. A failed load leaves the slot empty, so the next request tries again.
 * SetLanguage without a reload affects later loads only; cached texts keep their old language
 * until Reload or Reset.
 */
#include "Kernel/ZR_MessageServer.h"

#include "Kernel/ZR_BoundedReader.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_TypedIndex.h"

namespace {

constexpr char kBlank[] = " ";

bool ReadU16s(CZR_BoundedReader& in, std::vector<std::uint16_t>& values) {
  for (std::uint16_t& value : values) {
    if (!in.U16(value)) return false;
  }
  return true;
}

}  // namespace

CZR_MessageServer::CZR_MessageServer(CZR_IOManager* io, int language)
    : m_language(language), m_io(io), m_names(io ? io->NameServer() : nullptr) {
  // Sized in the body because EmptyCache reads m_names, which is initialised after m_cache.
  m_cache = EmptyCache();
}

std::vector<std::optional<std::string>> CZR_MessageServer::EmptyCache() const {
  return std::vector<std::optional<std::string>>(m_names ? m_names->CountOfType(kTypeKey) : 0);
}

const char* CZR_MessageServer::GetText(ResourceID id) {
  if (id == kNoResource || !m_names) return kBlank;
  const int slot = IndexOfType(*m_names, id, kTypeKey);
  if (slot < 0 || slot >= SlotCount()) return kBlank;
  // The returned pointer lasts until Reload or Reset replaces the cache.
  std::optional<std::string>& text = m_cache[slot];
  if (!text) text = LoadText(id);
  return text ? text->c_str() : kBlank;
}

std::optional<std::string> CZR_MessageServer::LoadText(ResourceID id) const {
  std::FILE* stream = m_io ? m_io->OpenRead(id) : nullptr;
  if (!stream) return std::nullopt;
  std::optional<std::string> text = ReadText(stream, m_io->GetFileSize(id));
  if (!m_io->IsArchiveStream(stream)) std::fclose(stream);
  return text;
}

std::optional<std::string> CZR_MessageServer::ReadText(std::FILE* stream, std::uint32_t size) const {
  CZR_BoundedReader in(stream, size);
  std::uint16_t count = 0;
  if (!in.U16(count) || count == 0) return std::nullopt;
  std::vector<std::uint16_t> languages(count), lengths(count);
  if (!ReadU16s(in, languages) || !ReadU16s(in, lengths)) return std::nullopt;
  size_t chosen = 0;
  for (size_t k = 0; k < count; ++k) {
    // No break, so a later duplicate wins; without a match, index 0 stays.
    if (languages[k] == m_language) chosen = k;
  }
  size_t skip = 0;
  // With lengths 5, 7, 4 and chosen 2, skip is 12 and end 16: 16 bytes are read and the last 4
  // returned.
  for (size_t k = 0; k < chosen; ++k) skip += lengths[k];
  // The texts before the chosen one are read past; nothing is made for more than is left.
  const size_t end = skip + lengths[chosen];
  if (end > in.Remaining()) return std::nullopt;
  std::string texts(end, '\0');
  if (!in.Bytes(texts.data(), texts.size())) return std::nullopt;
  return texts.substr(skip);
}

void CZR_MessageServer::SetLanguage(int language, bool reload) {
  m_language = language;
  if (reload) Reload();
}

void CZR_MessageServer::Reload() {
  std::vector<std::optional<std::string>> cache = EmptyCache();
  // Both bounds count, as the directory may now give another slot count; without a name server the
  // new cache is empty and m_names is never touched.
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
