/*
 * Answers interface queries on the primary buffer and passes listener changes on to the device. A
 * Listener stores no settings of its own: a change goes to the device as a full set of values with
 * its apply mode, and reads come from the device's latest values, so listeners of one device share
 * one state. Both classes hold a reference to the device from construction to destruction.
 */
#include "platform/dsound/primary_buffer.h"

#include "platform/dsound/device.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/dsound/test_hooks.h"

namespace dsound {
namespace {

constexpr float kMaxFactor = 10.0f;

// Both ends of the range are allowed. A NaN fails the comparisons and is refused.
bool IsFactor(float value) { return value >= 0.0f && value <= kMaxFactor; }

}  // namespace

PrimaryBuffer::PrimaryBuffer(Device* device, DWORD flags) : m_device(device), m_flags(flags) {
  m_device->AddRef();
}

PrimaryBuffer::~PrimaryBuffer() { m_device->Release(); }

HRESULT PrimaryBuffer::QueryInterface(REFIID iid, void** object) {
  if (!object) return DSERR_INVALIDPARAM;
  *object = nullptr;
  if (iid == IID_IDirectSoundBuffer) {
    AddRef();
    *object = static_cast<IDirectSoundBuffer*>(this);
    return DS_OK;
  }
  if (iid == IID_IDirectSound3DListener && (m_flags & DSBCAPS_CTRL3D) && !Faults().noListener) {
    *object = static_cast<IDirectSound3DListener*>(new Listener(m_device));
    return DS_OK;
  }
  return E_NOINTERFACE;
}

HRESULT PrimaryBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  return DS_OK;
}

Listener::Listener(Device* device) : m_device(device) { m_device->AddRef(); }

Listener::~Listener() { m_device->Release(); }

HRESULT Listener::SetAllParameters(const DS3DLISTENER* parameters, DWORD apply) {
  if (Faults().listenerParameters) return DSERR_INVALIDPARAM;
  if (!parameters || parameters->dwSize != sizeof(DS3DLISTENER) || !IsApplyMode(apply)) return DSERR_INVALIDPARAM;
  // The distance factor must be above 0, while rolloff and doppler may be 0. Its test is negated
  // so that a NaN is refused as well.
  if (!IsFactor(parameters->flRolloffFactor) || !IsFactor(parameters->flDopplerFactor) ||
      !(parameters->flDistanceFactor > 0.0f)) {
    return DSERR_INVALIDPARAM;
  }
  ListenerValues values;
  values.position = parameters->vPosition;
  values.velocity = parameters->vVelocity;
  values.front = parameters->vOrientFront;
  values.top = parameters->vOrientTop;
  values.distanceFactor = parameters->flDistanceFactor;
  values.rolloff = parameters->flRolloffFactor;
  values.doppler = parameters->flDopplerFactor;
  m_device->SetListener(values, apply);
  return DS_OK;
}

HRESULT Listener::SetPosition(float x, float y, float z, DWORD apply) {
  if (!IsApplyMode(apply)) return DSERR_INVALIDPARAM;
  // The device takes a whole set of values, so those not being changed are carried over from its
  // latest ones.
  ListenerValues values = m_device->LatestListener();
  values.position = {x, y, z};
  m_device->SetListener(values, apply);
  return DS_OK;
}

HRESULT Listener::GetPosition(D3DVECTOR* position) {
  if (!position) return DSERR_INVALIDPARAM;
  *position = m_device->LatestListener().position;
  return DS_OK;
}

HRESULT Listener::CommitDeferredSettings() {
  m_device->Commit();
  return DS_OK;
}

}  // namespace dsound
