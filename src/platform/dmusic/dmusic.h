// Music: standard MIDI files read by a loader from its search directory, played by a
// performance that synthesizes them with a General MIDI sound font into a stream of the
// sound device. A performance needs the sound device to live while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace dmusic {

constexpr HRESULT DMUS_OK = 0;
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781182);
constexpr HRESULT DMUS_E_LOADER_FORMATNOTSUPPORTED = static_cast<HRESULT>(0x88781183);
constexpr std::uint32_t DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFF;

// The bytes of one standard MIDI file.
struct Segment {
  std::vector<std::uint8_t> bytes;
};

class Loader {
 public:
  // A game path (backslashes allowed); the cache is cleared. False when it names no folder.
  bool SetSearchDirectory(const std::string& gamePath);
  // The file of that name in the search directory, cached; null with
  // DMUS_E_LOADER_FAILEDOPEN when it cannot be read, DMUS_E_LOADER_FORMATNOTSUPPORTED when it
  // is no standard MIDI file.
  std::shared_ptr<const Segment> Load(const std::string& name, HRESULT* result);
  void ClearCache() { m_cache.clear(); }

 private:
  std::string m_directory;
  std::map<std::string, std::shared_ptr<const Segment>> m_cache;
};

class Performance {
 public:
  // Null when no sound device lives or the sound font cannot be loaded.
  static std::unique_ptr<Performance> Create();
  virtual ~Performance() = default;

  // Plays the segment from its beginning, after whatever played is cut; repeats 0 plays it
  // once, DMUS_SEG_REPEAT_INFINITE for ever.
  virtual void Play(std::shared_ptr<const Segment> segment, std::uint32_t repeats) = 0;
  // All music stops at once.
  virtual void Stop() = 0;
  // In hundredths of a decibel; -10000 and below is silence.
  virtual void SetMasterVolume(std::int32_t volume) = 0;
  virtual std::int32_t MasterVolume() const = 0;
  // A segment plays and has not reached its end.
  virtual bool IsPlaying() = 0;
};

}  // namespace dmusic
