// The kernel's resource stack over an archive that a test has just written: the archive
// opened as at start-up, the name server, the IO manager and the resource server.
#pragma once

#include <cstdio>
#include <memory>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_ResourceServer.h"
#include "formats/ArchiveWriter.h"
#include "fixtures/ScratchDirectory.h"

struct ArchiveSession {
  enum class LooseFiles { kWrite, kLeaveOut };

  explicit ArchiveSession(const formats::ArchiveWriter& writer, int language = 1049,
                          LooseFiles loose = LooseFiles::kWrite) {
    writer.WriteArchive(scratch.path());
    if (loose == LooseFiles::kWrite) writer.WriteLooseFiles(scratch.path());
    archiveStream = OpenResourceArchive(scratch.path().string(), names);
    io = std::make_unique<CZR_IOManager>(archiveStream, &names, &frame);
    frame.m_pNameServer = &names;
    frame.m_pIOManager = io.get();
    resources = std::make_unique<CZR_ResourceServer>(&frame, nullptr, language);
    frame.m_pResourceServer = resources.get();
  }
  ~ArchiveSession() {
    resources.reset();
    io.reset();
    std::fclose(archiveStream);
  }

  fixtures::ScratchDirectory scratch;
  CZR_NameServer names;
  CZR_GameMainFrame frame;
  std::FILE* archiveStream = nullptr;
  std::unique_ptr<CZR_IOManager> io;
  std::unique_ptr<CZR_ResourceServer> resources;
};
