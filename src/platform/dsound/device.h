// The DirectSound device: one OpenAL device and context, made current while it lives, with
// the pool of sources that playing buffers borrow, the listener's values and the 3D
// settings that wait for the next commit.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <optional>
#include <vector>

#include "platform/d3d8/ref_counted.h"
#include "platform/dsound/dsound.h"

namespace dsound {

class SoundBuffer;

struct ListenerValues {
  D3DVECTOR position{0.0f, 0.0f, 0.0f};
  D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
  D3DVECTOR front{0.0f, 0.0f, 1.0f};
  D3DVECTOR top{0.0f, 1.0f, 0.0f};
  float distanceFactor = 1.0f;
  float rolloff = 1.0f;
  float doppler = 1.0f;
};

class Device : public d3d8::RefCounted<IDirectSound> {
 public:
  // The new device, made the current one; null with the failure in result.
  static Device* Open(HRESULT* result);
  // The device that lives, or null.
  static Device* Current();

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                            IUnknown* outer) override;
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;

  // A source for a buffer that starts to play, taken back from buffers that played to
  // their end when the pool is empty; 0 when OpenAL has no more.
  ALuint AcquireSource(SoundBuffer* holder);
  void ReleaseSource(SoundBuffer* holder, ALuint source);
  // Gives back the sources of every buffer that has played to its end.
  void ReclaimFinished();

  // The buffer has 3D settings waiting for the commit.
  void Defer(SoundBuffer* buffer);
  // The buffer is going away.
  void Forget(SoundBuffer* buffer);

  // The latest listener values, committed or not.
  const ListenerValues& LatestListener() const { return m_pendingListener ? *m_pendingListener : m_listener; }
  void SetListener(const ListenerValues& values, DWORD apply);
  // Applies the deferred listener values and every buffer's deferred 3D settings at once.
  void Commit();
  // The committed rolloff factor, which every 3D source takes.
  float Rolloff() const { return m_listener.rolloff; }

  bool IsLoopback() const { return m_loopback; }
  void Render(int16_t* samples, int frames);

 private:
  Device(ALCdevice* device, ALCcontext* context, bool loopback);
  ~Device() override;
  void ApplyListener();

  ALCdevice* m_device;
  ALCcontext* m_context;
  bool m_loopback;
  std::vector<ALuint> m_freeSources;
  std::vector<SoundBuffer*> m_holders;   // buffers that hold a source
  std::vector<SoundBuffer*> m_deferred;  // buffers with settings waiting for the commit
  ListenerValues m_listener;
  std::optional<ListenerValues> m_pendingListener;
};

}  // namespace dsound
