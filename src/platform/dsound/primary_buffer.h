// The primary buffer, which stands for the device's output, and the 3D listener it gives
// when it was made with DSBCAPS_CTRL3D. The output's own format, volume and playing state
// are OpenAL's: the primary buffer's buffer operations answer DSERR_UNSUPPORTED.
#pragma once

#include "platform/d3d8/ref_counted.h"
#include "platform/dsound/dsound.h"

namespace dsound {

class Device;

class PrimaryBuffer : public d3d8::RefCounted<IDirectSoundBuffer> {
 public:
  PrimaryBuffer(Device* device, DWORD flags);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_UNSUPPORTED; }
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_UNSUPPORTED; }
  HRESULT Play(DWORD, DWORD, DWORD) override { return DSERR_UNSUPPORTED; }
  HRESULT Stop() override { return DSERR_UNSUPPORTED; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_UNSUPPORTED; }
  HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_UNSUPPORTED; }
  HRESULT SetVolume(LONG) override { return DSERR_UNSUPPORTED; }
  HRESULT GetVolume(LONG*) override { return DSERR_UNSUPPORTED; }

 private:
  ~PrimaryBuffer() override;

  Device* m_device;
  DWORD m_flags;
};

class Listener : public d3d8::RefCounted<IDirectSound3DListener> {
 public:
  explicit Listener(Device* device);

  HRESULT SetAllParameters(const DS3DLISTENER* parameters, DWORD apply) override;
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
  HRESULT GetPosition(D3DVECTOR* position) override;
  HRESULT CommitDeferredSettings() override;

 private:
  ~Listener() override;

  Device* m_device;
};

}  // namespace dsound
