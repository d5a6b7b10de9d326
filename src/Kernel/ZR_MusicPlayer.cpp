/*
 * Holds one performance and one segment, either of which may be missing: Play needs both, Stop
 * only the performance, and failures are logged rather than returned.
 */
#include "Kernel/ZR_MusicPlayer.h"

#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_Log.h"

namespace {

void Log(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

void LogLoadFailure(HRESULT result) {
  // A known code adds its own line before the general one; other codes log the general line alone.
  if (result == dmusic::DMUS_E_LOADER_FAILEDOPEN) Log("DMUS_E_LOADER_FAILEDOPEN\n");
  if (result == dmusic::DMUS_E_LOADER_FORMATNOTSUPPORTED) Log("DMUS_E_LOADER_FORMATNOTSUPPORTED\n");
  Log("Error load DirectMusic segment\n");
}

}  // namespace

void CZR_MusicPlayer::InitPerformance(IDirectSound* device) {
  // Dropped first, so a null device leaves no performance; the loaded segment stays.
  m_pPerformance.reset();
  if (device) m_pPerformance = dmusic::Performance::Create();
  if (!m_pPerformance) Log("Error create DirectMusic performance\n");
}

void CZR_MusicPlayer::Load(const char* name) {
  m_pSegment.reset();
  dmusic::Loader* loader = m_pDirectMusic ? m_pDirectMusic->Loader() : nullptr;
  if (!loader || !name) return;
  HRESULT result = dmusic::DMUS_OK;
  m_pSegment = loader->Load(name, &result);
  if (result != dmusic::DMUS_OK) LogLoadFailure(result);
}

void CZR_MusicPlayer::Play(std::uint32_t repeats) {
  if (m_pPerformance && m_pSegment) m_pPerformance->Play(m_pSegment, repeats);
}

void CZR_MusicPlayer::Stop() {
  if (m_pPerformance) m_pPerformance->Stop();
}
