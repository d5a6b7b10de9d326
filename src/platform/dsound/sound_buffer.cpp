/*
 * Plays 16-bit samples through OpenAL sources borrowed from the device. Play uploads the samples
 * if they changed, acquires a source and sets it up from the stored volume, 3D settings and
 * position; ReleaseSource undoes this after Stop, at the end of playback or on destruction.
 * Setters keep their value in the buffer and touch OpenAL only while a source is held, so a silent
 * buffer takes them up at its next Play. Duplicates share one SampleData, whose sourcesHeld count
 * makes Lock refuse while one of them has a source.
 */
#include "platform/dsound/sound_buffer.h"

#include <algorithm>

#include "platform/dsound/device.h"
#include "platform/dsound/spatial.h"
#include "platform/dsound/test_hooks.h"

namespace dsound {

SampleData::SampleData(const WAVEFORMATEX& wave, DWORD size) : format(wave), bytes(size, 0) {}

SampleData::~SampleData() {
  if (alBuffer) alDeleteBuffers(1, &alBuffer);
}

bool SampleData::Upload() {
  // The flag is shared with the samples, so one upload serves the buffer and its duplicates until
  // an Unlock sets it again.
  if (!changed) return true;
  if (!alBuffer) {
    // Clears an error left by an earlier call, so that the check below sees only this one's.
    alGetError();
    alGenBuffers(1, &alBuffer);
    if (alGetError() != AL_NO_ERROR) {
      alBuffer = 0;
      return false;
    }
  }
  const ALenum alFormat = format.nChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // Integer division drops a partial frame at the end: with 4-byte frames, 1003 bytes give 250 * 4
  // = 1000.
  const std::size_t whole = bytes.size() / format.nBlockAlign * format.nBlockAlign;
  alGetError();
  alBufferData(alBuffer, alFormat, bytes.data(), static_cast<ALsizei>(whole),
               static_cast<ALsizei>(format.nSamplesPerSec));
  // A failed upload leaves the flag set, so the next Play tries again.
  changed = alGetError() != AL_NO_ERROR;
  return !changed;
}

SoundBuffer::SoundBuffer(Device* device, DWORD flags, std::shared_ptr<SampleData> samples)
    : m_device(device), m_flags(flags), m_samples(std::move(samples)) {
  m_device->AddRef();
}

SoundBuffer::~SoundBuffer() {
  // The source goes back before the samples are dropped, because OpenAL does not delete a buffer
  // that is still attached to a source.
  if (m_source) ReleaseSource(0);
  m_device->Forget(this);
  // The samples' OpenAL buffer goes while the device's context is still current.
  m_samples.reset();
  m_device->Release();
}

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object) {
  if (!object) return DSERR_INVALIDPARAM;
  *object = nullptr;
  if (iid == IID_IDirectSoundBuffer) {
    AddRef();
    *object = static_cast<IDirectSoundBuffer*>(this);
    return DS_OK;
  }
  if (iid == IID_IDirectSound3DBuffer && Is3D() && !Faults().no3DInterface) {
    *object = static_cast<IDirectSound3DBuffer*>(new Sound3DBuffer(this));
    return DS_OK;
  }
  return E_NOINTERFACE;
}

bool SoundBuffer::HasEnded() const {
  // Starts as stopped, so a query that writes nothing counts as ended.
  ALint state = AL_STOPPED;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  return state != AL_PLAYING;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  // The end of playback is noticed only when something asks, so the source is given back before
  // the status is read from m_source.
  ReclaimIfFinished();
  *status = m_source ? DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0) : 0;
  return DS_OK;
}

void SoundBuffer::ReclaimIfFinished() {
  if (m_source && HasEnded()) ReleaseSource(0);
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                          DWORD* secondBytes, DWORD flags) {
  if (!first || !firstBytes || m_locked) return DSERR_INVALIDPARAM;
  const DWORD size = static_cast<DWORD>(m_samples->bytes.size());
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // sourcesHeld drops only when a source is released, so a sound that has played out would still
  // block the lock if it were not reclaimed first.
  m_device->ReclaimFinished();
  if (m_samples->sourcesHeld > 0) return DSERR_INVALIDCALL;
  // A range past the end wraps to the start: with 1000 bytes, offset 800 and length 300, the first
  // part is 200 bytes and the second 100. Such a range needs both pointers for the second part.
  const DWORD head = std::min(bytes, size - offset);
  if (head < bytes && (!second || !secondBytes)) return DSERR_INVALIDPARAM;
  *first = m_samples->bytes.data() + offset;
  *firstBytes = head;
  if (second) *second = head < bytes ? m_samples->bytes.data() : nullptr;
  if (secondBytes) *secondBytes = bytes - head;
  m_locked = true;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void*, DWORD, void*, DWORD) {
  if (!m_locked) return DSERR_INVALIDCALL;
  m_locked = false;
  // The arguments are ignored, so the samples count as changed whatever was written, and the next
  // Play uploads them whole.
  m_samples->changed = true;
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  m_looping = (flags & DSBPLAY_LOOPING) != 0;
  // Giving back a finished source also resets the position to 0, so the sound starts again instead
  // of being taken for one still playing.
  ReclaimIfFinished();
  if (m_source) {
    alSourcei(m_source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
    return DS_OK;
  }
  if (m_locked || !m_samples->Upload()) return DSERR_INVALIDCALL;
  m_source = m_device->AcquireSource(this);
  if (!m_source) return DSERR_ALLOCATED;
  ++m_samples->sourcesHeld;
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_samples->alBuffer));
  alSourcei(m_source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
  alSourcef(m_source, AL_GAIN, VolumeToGain(m_volume));
  ApplySpatial();
  // The offset counts bytes in the attached buffer, so it is set after AL_BUFFER. It resumes where
  // Stop left off.
  alSourcei(m_source, AL_BYTE_OFFSET, static_cast<ALint>(m_position));
  alSourcePlay(m_source);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  if (m_source) {
    ALint reached = 0;
    // A source that has already ended leaves this at 0, so the next Play starts from the
    // beginning.
    if (!HasEnded()) alGetSourcei(m_source, AL_BYTE_OFFSET, &reached);
    ReleaseSource(static_cast<DWORD>(reached));
  }
  return DS_OK;
}

// Callers check first that a source is held. It must be stopped before its buffer can be detached,
// and detached before the samples can be uploaded again or deleted.
void SoundBuffer::ReleaseSource(DWORD position) {
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, 0);
  m_device->ReleaseSource(this, m_source);
  m_source = 0;
  --m_samples->sourcesHeld;
  m_position = position;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
  if (position >= m_samples->bytes.size()) return DSERR_INVALIDPARAM;
  // Rounds down to the start of a frame: with 4-byte frames, 10 becomes 8.
  m_position = position / m_samples->format.nBlockAlign * m_samples->format.nBlockAlign;
  if (m_source) alSourcei(m_source, AL_BYTE_OFFSET, static_cast<ALint>(m_position));
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  ReclaimIfFinished();
  DWORD position = m_position;
  if (m_source) {
    ALint reached = 0;
    alGetSourcei(m_source, AL_BYTE_OFFSET, &reached);
    position = static_cast<DWORD>(reached);
  }
  if (play) *play = position;
  if (write) *write = position;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  m_volume = volume;
  // A volume of -2000, twenty decibels down, becomes a gain of 0.1.
  if (m_source) alSourcef(m_source, AL_GAIN, VolumeToGain(volume));
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *volume = m_volume;
  return DS_OK;
}

SoundBuffer* SoundBuffer::Duplicate() {
  auto* duplicate = new SoundBuffer(m_device, m_flags, m_samples);
  duplicate->m_volume = m_volume;
  // A deferred change not yet committed here is already in force in the duplicate, which starts
  // with nothing pending.
  duplicate->m_spatial = LatestSpatial();
  return duplicate;
}

void SoundBuffer::SetSpatial(const Spatial& spatial, DWORD apply) {
  if (apply == DS3D_DEFERRED) {
    // Sound3DBuffer builds on LatestSpatial, so replacing the pending settings whole keeps earlier
    // deferred changes.
    m_pending = spatial;
    m_device->Defer(this);
    return;
  }
  // The new settings were built on the pending ones and include them. Left in place, the old ones
  // would overwrite this change at the next commit.
  m_pending.reset();
  m_spatial = spatial;
  ApplySpatial();
}

void SoundBuffer::CommitDeferred() {
  // An immediate change may have cleared the settings since the buffer was deferred.
  if (!m_pending) return;
  m_spatial = *m_pending;
  m_pending.reset();
  ApplySpatial();
}

void SoundBuffer::ApplyRolloff() {
  // A plain buffer keeps the rolloff of 0 that ApplySpatial gave it.
  if (m_source && Is3D()) alSourcef(m_source, AL_ROLLOFF_FACTOR, m_device->Rolloff());
}

// A plain buffer sounds at the listener, unattenuated; a 3D one where its settings put it.
void SoundBuffer::ApplySpatial() {
  if (!m_source) return;
  if (!Is3D()) {
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    return;
  }
  // Only z changes sign: (1, 2, 3) becomes (1, 2, -3).
  const D3DVECTOR at = ToOpenAL(m_spatial.position);
  alSourcei(m_source, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(m_source, AL_POSITION, at.x, at.y, at.z);
  alSourcef(m_source, AL_REFERENCE_DISTANCE, m_spatial.minDistance);
  alSourcef(m_source, AL_MAX_DISTANCE, m_spatial.maxDistance);
  alSourcef(m_source, AL_ROLLOFF_FACTOR, m_device->Rolloff());
}

Sound3DBuffer::Sound3DBuffer(SoundBuffer* buffer) : m_buffer(buffer) { m_buffer->AddRef(); }

Sound3DBuffer::~Sound3DBuffer() { m_buffer->Release(); }

// The setters work on a copy of the settings, so a refused apply mode leaves the buffer as it was.
HRESULT Sound3DBuffer::Change(const Spatial& spatial, DWORD apply) {
  if (!IsApplyMode(apply)) return DSERR_INVALIDPARAM;
  m_buffer->SetSpatial(spatial, apply);
  return DS_OK;
}

HRESULT Sound3DBuffer::SetPosition(float x, float y, float z, DWORD apply) {
  Spatial spatial = m_buffer->LatestSpatial();
  spatial.position = {x, y, z};
  return Change(spatial, apply);
}

HRESULT Sound3DBuffer::GetPosition(D3DVECTOR* position) {
  if (!position) return DSERR_INVALIDPARAM;
  *position = m_buffer->LatestSpatial().position;
  return DS_OK;
}

HRESULT Sound3DBuffer::SetMinDistance(float distance, DWORD apply) {
  // The negated test refuses a NaN along with zero and negative distances.
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  Spatial spatial = m_buffer->LatestSpatial();
  spatial.minDistance = distance;
  return Change(spatial, apply);
}

HRESULT Sound3DBuffer::SetMaxDistance(float distance, DWORD apply) {
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  Spatial spatial = m_buffer->LatestSpatial();
  spatial.maxDistance = distance;
  return Change(spatial, apply);
}

HRESULT Sound3DBuffer::GetMinDistance(float* distance) {
  if (!distance) return DSERR_INVALIDPARAM;
  *distance = m_buffer->LatestSpatial().minDistance;
  return DS_OK;
}

HRESULT Sound3DBuffer::GetMaxDistance(float* distance) {
  if (!distance) return DSERR_INVALIDPARAM;
  *distance = m_buffer->LatestSpatial().maxDistance;
  return DS_OK;
}

}  // namespace dsound
