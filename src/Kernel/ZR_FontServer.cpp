/*
 * Loads fonts on demand and keeps them in slots sized by the name server's count of font
 * resources. GetFont finds the slot of an ID and, when it is empty, opens the stream, loads the
 * font and closes the stream again.
 */
#include "Kernel/ZR_FontServer.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TypedSlot.h"

CZR_FontServer::CZR_FontServer(CZR_GameMainFrame* frame)
    : m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_pResourceServer(frame ? frame->m_pResourceServer : nullptr),
      m_pFrame(frame) {
  Reset();
}

CZR_Font* CZR_FontServer::GetFont(ResourceID id) {
  std::unique_ptr<CZR_Font>* found = TypedSlot(m_pNameServer, id, kFontTypeKey, m_slots);
  if (!found || !m_pResourceServer) return nullptr;
  std::unique_ptr<CZR_Font>& slot = *found;
  if (slot) return slot.get();
  auto font = std::make_unique<CZR_Font>(nullptr);
  // A stream that does not open leaves the block stream without one, so the font's first
  // read raises the fatal error.
  m_pResourceServer->OpenStream(id);
  font->Load(m_pResourceServer);
  m_pResourceServer->CloseReadFile();
  // The slot is filled only after Load has returned, so a load that ends in an exception leaves it
  // empty.
  slot = std::move(font);
  return slot.get();
}

void CZR_FontServer::ReloadTextures() {
  for (const std::unique_ptr<CZR_Font>& font : m_slots) {
    if (font) font->ReloadTexture(m_pResourceServer);
  }
}

void CZR_FontServer::Reset() {
  // Clearing first deletes the old fonts, which a resize alone would keep; pointers GetFont gave
  // out earlier are dead from here on.
  m_slots.clear();
  m_slots.resize(m_pNameServer ? static_cast<std::size_t>(m_pNameServer->CountOfType(kFontTypeKey)) : 0);
}
