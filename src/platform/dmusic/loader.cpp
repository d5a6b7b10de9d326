/*
 * Reads standard MIDI files by name from a search directory and hands them out as shared,
 * read-only bytes. Load looks in the directory last given to SetSearchDirectory, which empties the
 * cache because the same name may mean another file there. Failed loads are not cached, so the
 * next call tries the disk again.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dmusic/dmusic.h"
#include "platform/win32/win32.h"

namespace dmusic {

namespace {

// A name from the archive stays a file of the search folder: no folder part, no "." or "..".
bool IsFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

}  // namespace

bool Loader::SetSearchDirectory(const std::string& gamePath) {
  m_directory = gamePath;
  m_cache.clear();
  std::error_code error;
  return std::filesystem::is_directory(win32::ResolvePath(gamePath), error);
}

std::shared_ptr<const Segment> Loader::Load(const std::string& name, HRESULT* result) {
  if (auto cached = m_cache.find(name); cached != m_cache.end()) {
    *result = DMUS_OK;
    return cached->second;
  }
  std::ifstream file;
  if (IsFileName(name)) file.open(win32::ResolvePath(m_directory + "\\" + name), std::ios::binary);
  if (!file.is_open()) {
    *result = DMUS_E_LOADER_FAILEDOPEN;
    return nullptr;
  }
  auto segment = std::make_shared<Segment>();
  segment->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  static constexpr std::uint8_t kHeader[] = {'M', 'T', 'h', 'd'};
  // The size test comes first because std::equal reads four bytes unchecked. The 14 bytes are the
  // header chunk: 4 of tag, 4 of length, 6 of data.
  if (segment->bytes.size() < 14 || !std::equal(std::begin(kHeader), std::end(kHeader), segment->bytes.begin())) {
    *result = DMUS_E_LOADER_FORMATNOTSUPPORTED;
    return nullptr;
  }
  *result = DMUS_OK;
  m_cache[name] = segment;
  return segment;
}

}  // namespace dmusic
