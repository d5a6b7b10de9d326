// One secondary buffer holding a whole sound, decoded once from an Ogg Vorbis resource,
// with its 3D interface when it is a 3D sound. Every 3D setting made through it is deferred
// to the listener's next commit, which the sound manager makes once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_SoundMemorySource.h"
#include "Kernel/ZR_Vector4.h"
#include "platform/dsound/dsound.h"

class CZR_SoundScreen;

class CZR_Sound {
 public:
  // Listener-space units per game unit: one listener unit is 160 game units.
  static constexpr float kListenerScale = 0.00625f;

  // No buffer yet; the sound screen is not owned.
  CZR_Sound(std::int32_t volume, CZR_SoundScreen* screen);
  // Releases the 3D interface, then the buffer.
  virtual ~CZR_Sound();
  CZR_Sound(const CZR_Sound&) = delete;
  CZR_Sound& operator=(const CZR_Sound&) = delete;

  // The game position (x, y, z) in the listener's space: ((x - 80) k, y k, (z - 200) k), so
  // (80, 0, 200) is at the listener.
  static D3DVECTOR ToListenerSpace(float x, float y, float z);

  // Decodes the source and makes a buffer of exactly the decoded length, a 3D one when
  // want3D is set and Global3DSoundEnabled is. DS_OK on success and also for a stream the
  // decoder refused (the sound then keeps no buffer and never plays); otherwise the failure
  // of the buffer's creation. A sound that decodes to too little to play, or to a format the
  // device refuses, fails alone; any other refusal ends 3D sound, then all sound, for the run.
  HRESULT CreateFromOgg(SoundMemorySource& source, bool want3D);
  // A buffer sharing the original's samples and, when the original has one, a 3D interface
  // of its own; false when the device refuses the duplicate.
  bool Duplicate(const CZR_Sound& original);

  // Keeps the volume; the buffer gets max(-10000, volume + GlobalSoundVolume).
  void SetVolume(std::int32_t volume);
  void Stop();
  // The buffer reports that it plays; false without a buffer.
  bool IsPlaying() const;
  // Game positions, through ToListenerSpace; nothing without a 3D interface.
  void SetPosition(float x, float y, float z);
  void SetPositionVector(const CVector4& position);
  // Listener units; nothing without a 3D interface.
  void SetMinDistance(float distance);
  void SetMaxDistance(float distance);

  IDirectSoundBuffer* Buffer() const { return m_pBuffer; }
  IDirectSound3DBuffer* Buffer3D() const { return m_pBuffer3D; }
  std::int32_t Volume() const { return m_nVolume; }
  CZR_SoundScreen* SoundScreen() const { return m_pSoundScreen; }

  // Set from the moment the sound manager gives the sound to a channel until the channel
  // starts it; a reserved sound is not handed out again.
  bool m_bReserved = false;

 private:
  HRESULT CreateBuffer(DWORD bytes, bool with3D);
  void Fill(const std::vector<std::uint8_t>& pcm);
  void Query3D();

  std::int32_t m_nVolume;
  CZR_SoundScreen* m_pSoundScreen;
  DWORD m_nApplyMode = DS3D_DEFERRED;
  WAVEFORMATEX m_Format = {};
  IDirectSoundBuffer* m_pBuffer = nullptr;
  IDirectSound3DBuffer* m_pBuffer3D = nullptr;
};
