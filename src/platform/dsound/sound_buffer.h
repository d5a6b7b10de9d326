// A secondary buffer: samples shared with its duplicates in one OpenAL buffer, and a source
// borrowed from the device from Play until it stops or has played to its end.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d8/ref_counted.h"
#include "platform/dsound/dsound.h"

namespace dsound {

class Device;

// The samples of a buffer and its duplicates.
struct SampleData {
  explicit SampleData(const WAVEFORMATEX& format, DWORD bytes);
  ~SampleData();
  SampleData(const SampleData&) = delete;
  SampleData& operator=(const SampleData&) = delete;

  // Gives the bytes, cut to whole sample frames, to the OpenAL buffer when they changed.
  bool Upload();

  WAVEFORMATEX format;
  std::vector<std::uint8_t> bytes;
  ALuint alBuffer = 0;
  bool changed = true;
  int sourcesHeld = 0;  // sources of this buffer and its duplicates that hold alBuffer
};

// The 3D settings of a buffer, in DirectSound's space.
struct Spatial {
  D3DVECTOR position{0.0f, 0.0f, 0.0f};
  float minDistance = DS3D_DEFAULTMINDISTANCE;
  float maxDistance = DS3D_DEFAULTMAXDISTANCE;
};

class SoundBuffer : public d3d8::RefCounted<IDirectSoundBuffer> {
 public:
  SoundBuffer(Device* device, DWORD flags, std::shared_ptr<SampleData> samples);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
               DWORD* secondBytes, DWORD flags) override;
  HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT GetVolume(LONG* volume) override;

  // A new buffer over the same samples with this one's flags, volume and 3D settings.
  SoundBuffer* Duplicate();

  // The 3D interface's settings: changed now, or at the next commit with DS3D_DEFERRED.
  const Spatial& LatestSpatial() const { return m_pending ? *m_pending : m_spatial; }
  void SetSpatial(const Spatial& spatial, DWORD apply);
  void CommitDeferred();
  // Gives the source back when the buffer has played to its end.
  void ReclaimIfFinished();
  // The device's rolloff factor changed.
  void ApplyRolloff();

 private:
  ~SoundBuffer() override;
  bool Is3D() const { return (m_flags & DSBCAPS_CTRL3D) != 0; }
  bool HasEnded() const;
  // Gives the source back, keeping the position it had reached.
  void ReleaseSource(DWORD position);
  void ApplySpatial();

  Device* m_device;
  DWORD m_flags;
  std::shared_ptr<SampleData> m_samples;
  LONG m_volume = DSBVOLUME_MAX;
  DWORD m_position = 0;
  bool m_looping = false;
  bool m_locked = false;
  ALuint m_source = 0;
  Spatial m_spatial;
  std::optional<Spatial> m_pending;
};

// The 3D interface of a buffer: holds a reference to it and sets its 3D settings.
class Sound3DBuffer : public d3d8::RefCounted<IDirectSound3DBuffer> {
 public:
  explicit Sound3DBuffer(SoundBuffer* buffer);

  HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
  HRESULT GetPosition(D3DVECTOR* position) override;
  HRESULT SetMinDistance(float distance, DWORD apply) override;
  HRESULT SetMaxDistance(float distance, DWORD apply) override;
  HRESULT GetMinDistance(float* distance) override;
  HRESULT GetMaxDistance(float* distance) override;

 private:
  ~Sound3DBuffer() override;
  HRESULT Change(const Spatial& spatial, DWORD apply);

  SoundBuffer* m_buffer;
};

// Whether the apply mode is one of DS3D_IMMEDIATE and DS3D_DEFERRED.
inline bool IsApplyMode(DWORD apply) { return apply == DS3D_IMMEDIATE || apply == DS3D_DEFERRED; }

}  // namespace dsound
