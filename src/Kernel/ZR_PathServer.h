// The load-by-ID server of paths (type key 16): one slot per path resource, filled on first
// request and kept for the run. The resource server owns it; it owns every path, which the
// followers share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_IOManager;
class CZR_NameServer;

inline constexpr std::uint32_t kPathTypeKey = 16;

class CZR_PathServer {
 public:
  // One empty slot per path resource of the frame's name server; the frame's IO manager
  // reads them.
  explicit CZR_PathServer(CZR_GameMainFrame* frame);
  virtual ~CZR_PathServer() = default;
  CZR_PathServer(const CZR_PathServer&) = delete;
  CZR_PathServer& operator=(const CZR_PathServer&) = delete;

  // The path of the ID, loaded on first use; null for -1 and for an ID that names no path
  // resource. A resource that does not open, is empty or is not a whole "PATH" is fatal.
  CZR_Path* GetPath(ResourceID id);
  // Deletes every loaded path.
  void ReleaseAll();

  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }

 private:
  CZR_NameServer* m_pNameServer;
  std::vector<std::unique_ptr<CZR_Path>> m_slots;  // by dense index among the path entries
  CZR_GameMainFrame* m_pFrame;
};
