/*
 * Opens the single OpenAL device and context, creates sound buffers on it, and lends them OpenAL
 * sources while they play. A source goes from the free pool or OpenAL to a holder in AcquireSource
 * and back to the pool in ReleaseSource. Listener and buffer settings take effect at once or wait
 * for Commit, which applies them as one batch. The lists of holders and deferred buffers keep
 * plain pointers, so a buffer must call Forget before it dies. The macro must precede alext.h,
 * which declares the loopback and deferred-update functions only when it is defined.
 */
#define AL_ALEXT_PROTOTYPES
#include "platform/dsound/device.h"

#include <AL/alext.h>

#include <algorithm>
#include <memory>

#include "platform/dsound/primary_buffer.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/dsound/spatial.h"
#include "platform/dsound/test_hooks.h"

const IID IID_IDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DListener = {0x279AFA84, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace dsound {
namespace {

// Set by the constructor and cleared by the destructor; it holds no reference.
Device* g_current = nullptr;

// The block size must agree with the channels: 2 bytes for mono, 4 for stereo. nAvgBytesPerSec and
// cbSize are not examined.
bool IsPlayableFormat(const WAVEFORMATEX* format) {
  return format && format->wFormatTag == WAVE_FORMAT_PCM && (format->nChannels == 1 || format->nChannels == 2) &&
         format->wBitsPerSample == 16 && format->nBlockAlign == format->nChannels * 2 &&
         format->nSamplesPerSec >= DSBFREQUENCY_MIN && format->nSamplesPerSec <= DSBFREQUENCY_MAX;
}

void Erase(std::vector<SoundBuffer*>& list, SoundBuffer* buffer) {
  list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
}

}  // namespace

Device* Device::Current() { return g_current; }

Device* Device::Open(HRESULT* result) {
  const int rate = LoopbackRate();
  // A rate of 0 selects the default output; any other opens the loopback device, rendering at that
  // rate.
  ALCdevice* device = rate ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
  if (!device) {
    *result = DSERR_NODRIVER;
    return nullptr;
  }
  // No head-related filters: the stereo image is plain panning, the same on every output.
  const ALCint loopback[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                             ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  const ALCint output[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, rate ? loopback : output);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    *result = DSERR_NODRIVER;
    return nullptr;
  }
  *result = DS_OK;
  return new Device(device, context, rate != 0);
}

Device::Device(ALCdevice* device, ALCcontext* context, bool loopback)
    : m_device(device), m_context(context), m_loopback(loopback) {
  g_current = this;
  // DirectSound's rolloff: full volume to the minimum distance, then minimum / distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyListener();
}

Device::~Device() {
  // Sources can be deleted only while their context is current, so this precedes the teardown. The
  // context is then released as current before it is destroyed, and the device closes last.
  if (!m_freeSources.empty()) alDeleteSources(static_cast<ALsizei>(m_freeSources.size()), m_freeSources.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m_context);
  alcCloseDevice(m_device);
  g_current = nullptr;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD level) {
  // Only the range 1 to 3 is checked; the window and the level change nothing.
  return level >= DSSCL_NORMAL && level <= DSSCL_EXCLUSIVE ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT Device::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (!description || description->dwSize != sizeof(DSBUFFERDESC) || outer) return DSERR_INVALIDPARAM;
  const DWORD flags = description->dwFlags;
  // The primary buffer leaves here, before the format and size checks, because it must come with
  // neither.
  if (flags & DSBCAPS_PRIMARYBUFFER) {
    if (description->dwBufferBytes != 0 || description->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (Faults().noPrimary) return DSERR_GENERIC;
    if ((flags & DSBCAPS_CTRL3D) && Faults().no3DPrimary) return DSERR_CONTROLUNAVAIL;
    *buffer = new PrimaryBuffer(this, flags);
    return DS_OK;
  }
  if (!IsPlayableFormat(description->lpwfxFormat)) return DSERR_BADFORMAT;
  if (description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX) {
    return DSERR_INVALIDPARAM;
  }
  if (Faults().noBuffers) return DSERR_OUTOFMEMORY;
  if ((flags & DSBCAPS_CTRL3D) && Faults().no3DBuffers) return DSERR_CONTROLUNAVAIL;
  // The samples sit behind a shared pointer so that duplicates can share them.
  auto samples = std::make_shared<SampleData>(*description->lpwfxFormat, description->dwBufferBytes);
  *buffer = new SoundBuffer(this, flags, std::move(samples));
  return DS_OK;
}

HRESULT Device::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) {
  if (!duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  // The cast gives null for a null original and for any object that is not a SoundBuffer, so both
  // are refused.
  auto* source = dynamic_cast<SoundBuffer*>(original);
  if (!source) return DSERR_INVALIDPARAM;
  if (Faults().noBuffers) return DSERR_OUTOFMEMORY;
  *duplicate = source->Duplicate();
  return DS_OK;
}

ALuint Device::AcquireSource(SoundBuffer* holder) {
  // Sources of finished buffers are reclaimed before a new one is generated, which keeps the
  // number of sources near the most that ever played together. A pooled source keeps its last
  // holder's state, as neither this method nor ReleaseSource resets it.
  if (m_freeSources.empty()) ReclaimFinished();
  ALuint source = 0;
  if (!m_freeSources.empty()) {
    source = m_freeSources.back();
    m_freeSources.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    // On failure the holder is not listed, so there is nothing to release.
    if (alGetError() != AL_NO_ERROR) return 0;
  }
  m_holders.push_back(holder);
  return source;
}

void Device::ReleaseSource(SoundBuffer* holder, ALuint source) {
  Erase(m_holders, holder);
  m_freeSources.push_back(source);
}

void Device::ReclaimFinished() {
  // Reclaiming changes the list, so walk a copy.
  const std::vector<SoundBuffer*> holders = m_holders;
  for (SoundBuffer* buffer : holders) buffer->ReclaimIfFinished();
}

void Device::Defer(SoundBuffer* buffer) {
  // Each buffer is listed once, however many of its settings are waiting.
  if (std::find(m_deferred.begin(), m_deferred.end(), buffer) == m_deferred.end()) m_deferred.push_back(buffer);
}

// This only drops the pointers; a source the buffer still holds returns to the pool through
// ReleaseSource alone.
void Device::Forget(SoundBuffer* buffer) {
  Erase(m_deferred, buffer);
  Erase(m_holders, buffer);
}

void Device::SetListener(const ListenerValues& values, DWORD apply) {
  if (apply == DS3D_DEFERRED) {
    // The whole set is replaced, so a caller changing one value must start from LatestListener to
    // keep earlier deferred changes.
    m_pendingListener = values;
    return;
  }
  m_pendingListener.reset();
  // Compared before the assignment below overwrites the old factor.
  const bool rolloffChanged = values.rolloff != m_listener.rolloff;
  m_listener = values;
  ApplyListener();
  if (rolloffChanged) {
    // OpenAL keeps the rolloff factor per source, not on the listener, so each buffer holding a
    // source has to set it again.
    for (SoundBuffer* buffer : m_holders) buffer->ApplyRolloff();
  }
}

void Device::Commit() {
  alDeferUpdatesSOFT();
  if (m_pendingListener) {
    // SetListener resets the pending values before it reads its argument, so it must be given a
    // copy and not a reference into them.
    ListenerValues values = *m_pendingListener;
    SetListener(values, DS3D_IMMEDIATE);
  }
  // The listener went first, so Rolloff already returns the new factor here. CommitDeferred must
  // not add to or remove from m_deferred while this loop walks it.
  for (SoundBuffer* buffer : m_deferred) buffer->CommitDeferred();
  m_deferred.clear();
  alProcessUpdatesSOFT();
}

void Device::ApplyListener() {
  // OpenAL's z axis points the other way: the default front (0, 0, 1) becomes (0, 0, -1). The
  // distance factor is not passed on.
  const D3DVECTOR position = ToOpenAL(m_listener.position);
  const D3DVECTOR velocity = ToOpenAL(m_listener.velocity);
  const D3DVECTOR front = ToOpenAL(m_listener.front);
  const D3DVECTOR top = ToOpenAL(m_listener.top);
  const ALfloat orientation[] = {front.x, front.y, front.z, top.x, top.y, top.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alDopplerFactor(m_listener.doppler);
}

void Device::Render(int16_t* samples, int frames) { alcRenderSamplesSOFT(m_device, samples, frames); }

bool RenderLoopback(int16_t* samples, int frames) {
  Device* device = Device::Current();
  // The caller provides room for two samples per frame, so 512 frames need 1024 values.
  if (!device || !device->IsLoopback() || !samples || frames < 0) return false;
  device->Render(samples, frames);
  return true;
}

}  // namespace dsound

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer) {
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (device || outer) return DSERR_INVALIDPARAM;
  if (dsound::Faults().noDevice) return DSERR_NODRIVER;
  // One device at a time: a second would overwrite g_current and take over the current context.
  if (dsound::Device::Current()) return DSERR_ALLOCATED;
  HRESULT result = DS_OK;
  *directSound = dsound::Device::Open(&result);
  return result;
}
