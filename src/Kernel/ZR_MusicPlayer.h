// The performance and the one loaded segment. The loader is always the music device's
// current one, asked for at each load: a new CreateAllInterfaces replaces it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dmusic/dmusic.h"
#include "platform/dsound/dsound.h"

class CZR_DirectMusic;

class CZR_MusicPlayer {
 public:
  // No segment, no performance.
  explicit CZR_MusicPlayer(CZR_DirectMusic* directMusic) : m_pDirectMusic(directMusic) {}
  virtual ~CZR_MusicPlayer() = default;
  CZR_MusicPlayer(const CZR_MusicPlayer&) = delete;
  CZR_MusicPlayer& operator=(const CZR_MusicPlayer&) = delete;

  // A new performance on the sound device; logged and none when it cannot be made.
  void InitPerformance(IDirectSound* device);
  // The MIDI file of that name in the search directory becomes the segment; the old one is
  // released first, so a failed load (logged) leaves none.
  void Load(const char* name);
  // The segment from its beginning: repeats 0 once, DMUS_SEG_REPEAT_INFINITE for ever.
  void Play(std::uint32_t repeats);
  // All music stops at once.
  void Stop();

  dmusic::Performance* Performance() const { return m_pPerformance.get(); }
  bool HasSegment() const { return m_pSegment != nullptr; }

 private:
  CZR_DirectMusic* m_pDirectMusic;
  std::shared_ptr<const dmusic::Segment> m_pSegment;
  std::unique_ptr<dmusic::Performance> m_pPerformance;
};
