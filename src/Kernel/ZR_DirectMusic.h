// The music device of a run: the loader of MIDI files, with its search directory, and the
// music device attached to the sound device. Music is never essential: every failure is
// written to the run log and the game goes on without music.
#pragma once

#include <memory>
#include <string>

#include "platform/dmusic/dmusic.h"
#include "platform/dsound/dsound.h"

class CZR_DirectMusic {
 public:
  CZR_DirectMusic() = default;
  virtual ~CZR_DirectMusic();
  CZR_DirectMusic(const CZR_DirectMusic&) = delete;
  CZR_DirectMusic& operator=(const CZR_DirectMusic&) = delete;

  // Releases what is held, then makes a new loader and attaches music to the sound device.
  // False, logged, without a sound device.
  bool CreateAllInterfaces(IDirectSound* device);
  // The folder MIDI files are loaded from (a game path); a null path does nothing.
  void SetSearchDirectory(const char* path);
  // Clears the loader's cache and releases the loader and the music device.
  void ReleaseInterfaces();

  // Null until created; a new loader after every CreateAllInterfaces.
  dmusic::Loader* Loader() const { return m_pLoader.get(); }
  // The sound device music is attached to; null until created.
  IDirectSound* Device() const { return m_pDevice; }
  const std::string& SearchDirectory() const { return m_SearchDirectory; }

 private:
  std::unique_ptr<dmusic::Loader> m_pLoader;
  IDirectSound* m_pDevice = nullptr;
  std::string m_SearchDirectory;
};
