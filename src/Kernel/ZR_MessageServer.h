// The text server: the text of the current language of each message resource (type key 4),
// loaded on first use and kept for the run. A missing text is a single blank, never a failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;
class CZR_NameServer;

class CZR_MessageServer {
 public:
  static constexpr std::uint32_t kTypeKey = 4;

  CZR_MessageServer(CZR_IOManager* io, int language);
  virtual ~CZR_MessageServer() = default;
  CZR_MessageServer(const CZR_MessageServer&) = delete;
  CZR_MessageServer& operator=(const CZR_MessageServer&) = delete;

  // The cached text (the server's own), loading it first; " " for -1, for an ID of another
  // type or past the slot table, and when nothing loads.
  const char* GetText(ResourceID id);
  // A fresh, uncached text; none when no stream opens or the message is unreadable.
  std::optional<std::string> LoadText(ResourceID id) const;
  // The text of the current language from a stream at a message resource of `size` bytes,
  // leaving the stream right after it: the last text whose language matches, else the
  // first. None for a message of no languages and for one that the size or the stream
  // cannot hold.
  std::optional<std::string> ReadText(std::FILE* stream, std::uint32_t size) const;

  void SetLanguage(int language, bool reload);
  // Re-reads every loaded text in the current language.
  void Reload();
  // Drops every text; the slot table is sized again from the directory.
  void Reset();
  // 0 for 1049, 2 for 1036, 3 for 1031, 1 for every other language.
  int LanguageIndex() const;

  int SlotCount() const { return static_cast<int>(m_cache.size()); }
  int Language() const { return m_language; }

 private:
  std::vector<std::optional<std::string>> EmptyCache() const;

  std::vector<std::optional<std::string>> m_cache;  // by dense index
  int m_language;
  CZR_IOManager* m_io;
  CZR_NameServer* m_names;
};
