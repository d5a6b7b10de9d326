/*
 * Keeps one current piece and passes requests on to the player. CreatePlayer comes first: without
 * a player, LoadMusic and Stop return at once and Start merely sets the started flag. LoadMusic
 * then makes an ID current and clears that flag, so that the next Start plays it.
 */
#include "Kernel/ZR_MusicManager.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SoundScreen.h"

CZR_MusicManager::CZR_MusicManager(CZR_GameMainFrame* frame)
    : m_pFrame(frame),
      m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_pDirectMusic(frame ? frame->m_pDirectMusic : nullptr) {}

void CZR_MusicManager::CreatePlayer() {
  if (!GlobalMusicEnabled) return;
  m_pPlayer = std::make_unique<CZR_MusicPlayer>(m_pDirectMusic);
  CZR_SoundScreen* screen = m_pFrame ? m_pFrame->m_pSoundScreen : nullptr;
  m_pPlayer->InitPerformance(screen ? screen->Device() : nullptr);
}

void CZR_MusicManager::LoadMusic(ResourceID musicId) {
  if (!m_pPlayer || !GlobalMusicEnabled || musicId == m_nCurrentId) return;
  // The name is looked up by the two halves of the ID: 0x00020005 gives 2 and 5.
  const char* name = m_pNameServer ? m_pNameServer->GetName(static_cast<std::uint16_t>(musicId >> 16),
                                                            static_cast<std::uint16_t>(musicId & 0xFFFF))
                                   : nullptr;
  if (name) m_pPlayer->Load(name);
  m_nCurrentId = musicId;
  m_bStarted = false;
}

void CZR_MusicManager::Start(std::int32_t volume, std::uint32_t repeats) {
  if (m_bStarted) return;
  m_bStarted = true;
  if (!m_pPlayer || !GlobalMusicEnabled) return;
  // Stored without the global offset, so Resume does not add it twice: -600 with an offset of -400
  // plays at -1000.
  m_nVolume = volume;
  if (dmusic::Performance* performance = m_pPlayer->Performance()) {
    performance->SetMasterVolume(volume + GlobalMusicVolume);
    m_pPlayer->Stop();
  }
  m_pPlayer->Play(repeats);
}

void CZR_MusicManager::Resume() { Start(m_nVolume, dmusic::DMUS_SEG_REPEAT_INFINITE); }

void CZR_MusicManager::Stop() {
  if (!m_pPlayer) return;
  m_bStarted = false;
  m_pPlayer->Stop();
}

void CZR_MusicManager::SetVolume(std::int32_t offset) {
  if (!m_pPlayer || !GlobalMusicEnabled || !m_pPlayer->Performance()) return;
  // The offset is not kept; the next Start uses GlobalMusicVolume again.
  m_pPlayer->Performance()->SetMasterVolume(m_nVolume + offset);
}
