// A fuzz input held in memory as the archive stream, with the kernel's resource stack over
// it: the target adds groups and entries (offsets into the input), then opens it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

struct MemoryArchive {
  MemoryArchive(const uint8_t* data, size_t size) : bytes(data, data + size) {
    bytes.push_back(0);  // fmemopen wants room, even for an empty input
    stream = fmemopen(bytes.data(), bytes.size(), "rb");
  }
  ~MemoryArchive() {
    resources.reset();
    io.reset();
    if (stream) std::fclose(stream);
  }

  void Group(const char* name, std::uint32_t typeKey) {
    names.AddGroup(name, nullptr, "\\")->typeKey = typeKey;
    ++groups;
  }
  void Entry(const char* name, std::uint32_t offset, std::uint32_t size) {
    names.AddEntry(name, static_cast<std::uint16_t>(groups - 1), offset, size);
  }
  // The index, the IO manager and the resource server; false when the input would not open.
  bool Open() {
    if (!stream) return false;
    names.BuildIndex();
    io = std::make_unique<CZR_IOManager>(stream, &names, &frame);
    frame.m_pNameServer = &names;
    frame.m_pIOManager = io.get();
    resources = std::make_unique<CZR_ResourceServer>(&frame, nullptr, 1049);
    frame.m_pResourceServer = resources.get();
    return true;
  }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes.size() - 1); }

  std::vector<uint8_t> bytes;
  std::FILE* stream = nullptr;
  int groups = 0;
  CZR_NameServer names;
  CZR_GameMainFrame frame;
  std::unique_ptr<CZR_IOManager> io;
  std::unique_ptr<CZR_ResourceServer> resources;
};
