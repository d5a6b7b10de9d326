// The load-by-ID server of bitmap fonts (type key 3): one slot per font resource, filled on
// first request and kept until the server is deleted or reset. The main frame owns it; it
// owns every font in its slots, and callers keep pointers without freeing them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_NameServer;
class CZR_ResourceServer;

inline constexpr std::uint32_t kFontTypeKey = 3;

class CZR_FontServer {
 public:
  // Keeps the frame's name server and resource server; one empty slot per font resource.
  explicit CZR_FontServer(CZR_GameMainFrame* frame);
  virtual ~CZR_FontServer() = default;
  CZR_FontServer(const CZR_FontServer&) = delete;
  CZR_FontServer& operator=(const CZR_FontServer&) = delete;

  // The font of the ID, loaded on first use from the resource server's block stream; null
  // for -1 and for an ID that names no font resource. A font that cannot be read is fatal.
  CZR_Font* GetFont(ResourceID id);
  // Fetches every loaded font's glyph sheet again, after a device reset.
  void ReloadTextures();
  // Deletes every loaded font and counts the font resources again.
  void Reset();

  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  CZR_NameServer* m_pNameServer;
  CZR_ResourceServer* m_pResourceServer;
  std::vector<std::unique_ptr<CZR_Font>> m_slots;  // by dense index among the font entries
  CZR_GameMainFrame* m_pFrame;
};
