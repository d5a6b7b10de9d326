// Turns resource IDs into open streams: the shared archive stream sought to the entry's data,
// or a new stream on the entry's loose file, the program directory + "\SRC_Resource" + the
// group's folder + the entry name. Loose paths with a ".." part are refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_NameServer;

class CZR_IOManager {
 public:
  // Archive mode when the archive stream is not null; nothing here ever closes it.
  CZR_IOManager(std::FILE* archive, CZR_NameServer* names, CZR_GameMainFrame* frame);
  virtual ~CZR_IOManager() = default;
  CZR_IOManager(const CZR_IOManager&) = delete;
  CZR_IOManager& operator=(const CZR_IOManager&) = delete;

  // The directory's size field in archive mode, the loose file's length otherwise; 0 for -1,
  // without a name server and for an ID that names no entry. A loose entry's file is
  // measured in archive mode too: a missing file, or one shorter than the directory's size,
  // is fatal.
  std::uint32_t GetFileSize(ResourceID id) const;
  // A stream at the resource's first byte: the archive stream for an archive entry (never to
  // be closed by the caller), else a new stream on the loose file for the caller to close.
  // Null for -1, without a name server and for an ID that names no entry.
  std::FILE* OpenRead(ResourceID id) const;
  // A new stream on the entry's loose file, created or emptied, for the caller to close;
  // null for -1 or without a name server.
  std::FILE* OpenWrite(ResourceID id) const;
  // The full loose-file path; "None" for -1; none in archive mode, when the directory lacks
  // the ID, or when the path is refused.
  std::optional<std::string> GetLoosePath(ResourceID id) const;
  // "RESOURCE\" and the path from its second-to-last backslash on; the whole path when it
  // has fewer than two.
  static std::string DisplayPath(const std::string& path);
  // The path text of the ID's group (the name server's own), or null.
  const char* GetGroupPath(ResourceID id) const;
  // Attaches a stream nothing reads; a non-null one sets archive mode.
  void SetSpareFile(std::FILE* stream);

  bool IsArchiveMode() const { return m_archiveMode; }
  bool IsArchiveStream(const std::FILE* stream) const { return stream && stream == m_archive; }
  CZR_NameServer* NameServer() const { return m_names; }
  CZR_GameMainFrame* Frame() const { return m_frame; }

 private:
  // The relative loose path of an ID, or none when the directory lacks it.
  std::optional<std::string> RelativePath(ResourceID id) const;

  bool m_archiveMode;
  CZR_NameServer* m_names;
  std::FILE* m_archive;
  std::FILE* m_spare = nullptr;
  CZR_GameMainFrame* m_frame;
};
