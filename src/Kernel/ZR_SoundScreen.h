// The one sound device of a run: the device, its primary buffer and the 3D listener. Sound
// is never essential: every failure here is written to the run log and the game goes on
// without it. This file also holds the process-wide audio switches and master offsets that
// every audio component tests before it does anything.
#pragma once

#include <cstdint>

#include "platform/dsound/dsound.h"

// Sounds may be loaded and played; cleared when the device cannot be set up or a sound
// buffer cannot be made at all.
extern bool GlobalSoundEnabled;
// The sound device exists; guards the sound manager's stop operations.
extern bool GlobalDirectSoundEnabled;
// The music device may be used.
extern bool GlobalDirectMusicEnabled;
// Music may be played; set once the sound screen works.
extern bool GlobalMusicEnabled;
// A 3D listener exists, so 3D buffers may be asked for; cleared for the rest of the run
// when a 3D buffer or its 3D interface cannot be made.
extern bool Global3DSoundEnabled;
// Master offsets in hundredths of a decibel, added to every sound's (music's) own volume.
extern std::int32_t GlobalSoundVolume;
extern std::int32_t GlobalMusicVolume;

class CZR_SoundScreen {
 public:
  // Nothing is created yet; the window is the one the device cooperates with.
  explicit CZR_SoundScreen(HWND window);
  // Releases the listener, the primary buffer and the device.
  virtual ~CZR_SoundScreen();
  CZR_SoundScreen(const CZR_SoundScreen&) = delete;
  CZR_SoundScreen& operator=(const CZR_SoundScreen&) = delete;

  // Creates the device and a primary buffer, with a listener at the origin when the primary
  // buffer has 3D control (which sets Global3DSoundEnabled). True when a device and a
  // primary buffer exist; false, logged and with nothing held, otherwise.
  bool Create();
  // Releases the listener, the primary buffer and the device, each set to null.
  void ReleaseInterfaces();

  IDirectSound* Device() const { return m_pDevice; }
  IDirectSoundBuffer* Primary() const { return m_pPrimary; }
  // Null when the primary buffer has no 3D control.
  IDirectSound3DListener* Listener() const { return m_pListener; }
  // The 3D apply mode of listener changes made through this object: deferred.
  DWORD ApplyMode() const { return m_nApplyMode; }

 private:
  bool CreatePrimary(DWORD flags);
  void CreateListener();

  HWND m_hWnd;
  DWORD m_nReserved = 0;
  DWORD m_nApplyMode = DS3D_DEFERRED;
  IDirectSound* m_pDevice = nullptr;
  IDirectSoundBuffer* m_pPrimary = nullptr;
  IDirectSound3DListener* m_pListener = nullptr;
};
