/*
 * Turns an Ogg Vorbis stream into a DirectSound buffer that can be played, placed and duplicated.
 * CreateFromOgg decodes first, because the decoded format and byte count describe the buffer, then
 * creates it, fills it and, for a 3D sound, asks for its 3D interface. Failures there also lower
 * the process-wide switches Global3DSoundEnabled and GlobalSoundEnabled, so the outcome of one
 * sound decides how later ones are made.
 */
#include "Kernel/ZR_Sound.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_OggDecoder.h"
#include "Kernel/ZR_SoundScreen.h"

namespace {

constexpr DWORD kPlainFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
constexpr DWORD k3DFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D | DSBCAPS_LOCSOFTWARE;

// Refusals that concern this sound's own samples (too few bytes, a format the device cannot
// play) and say nothing about the device's 3D or its other buffers.
bool RefusedForThisSound(HRESULT result) { return result == DSERR_INVALIDPARAM || result == DSERR_BADFORMAT; }

}  // namespace

CZR_Sound::CZR_Sound(std::int32_t volume, CZR_SoundScreen* screen) : m_nVolume(volume), m_pSoundScreen(screen) {}

CZR_Sound::~CZR_Sound() {
  if (m_pBuffer3D) m_pBuffer3D->Release();
  if (m_pBuffer) m_pBuffer->Release();
}

D3DVECTOR CZR_Sound::ToListenerSpace(float x, float y, float z) {
  // With k = 0.00625, the game point (240, 160, 200) becomes (160k, 160k, 0) = (1, 1, 0).
  return {(x - 80.0f) * kListenerScale, y * kListenerScale, (z - 200.0f) * kListenerScale};
}

HRESULT CZR_Sound::CreateFromOgg(SoundMemorySource& source, bool want3D) {
  std::optional<DecodedSound> decoded = DecodeOggVorbis(source);
  if (!decoded) return DS_OK;
  m_Format = decoded->format;
  const auto bytes = static_cast<DWORD>(decoded->pcm.size());
  HRESULT result = CreateBuffer(bytes, want3D && Global3DSoundEnabled);
  // A refusal that is not about this sound's data is first put down to 3D: the switch is cleared
  // and a plain buffer tried. Only when that also fails, or 3D was already off, does all sound
  // end.
  if (FAILED(result) && !RefusedForThisSound(result)) {
    if (Global3DSoundEnabled) {
      if (GlobalLog) GlobalLog->Write("Error create sound buffer with DSBCAPS_CTRL3D\n");
      Global3DSoundEnabled = false;
      result = CreateBuffer(bytes, false);
    }
    if (FAILED(result) && !RefusedForThisSound(result)) GlobalSoundEnabled = false;
  }
  if (FAILED(result)) return result;
  Fill(decoded->pcm);
  if (want3D && Global3DSoundEnabled) Query3D();
  return result;
}

HRESULT CZR_Sound::CreateBuffer(DWORD bytes, bool with3D) {
  IDirectSound* device = m_pSoundScreen ? m_pSoundScreen->Device() : nullptr;
  // This code is not one of the refusals RefusedForThisSound accepts, so in CreateFromOgg a
  // missing device counts against the device and not the sound.
  if (!device) return DSERR_INVALIDCALL;
  DSBUFFERDESC description = {};
  description.dwSize = sizeof(DSBUFFERDESC);
  description.dwFlags = with3D ? k3DFlags : kPlainFlags;
  description.dwBufferBytes = bytes;
  description.lpwfxFormat = &m_Format;
  const HRESULT result = device->CreateSoundBuffer(&description, &m_pBuffer, nullptr);
  if (FAILED(result)) m_pBuffer = nullptr;
  return result;
}

void CZR_Sound::Fill(const std::vector<std::uint8_t>& pcm) {
  void* data = nullptr;
  DWORD bytes = 0;
  if (FAILED(m_pBuffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return;
  // The locked size and the decoded size are compared so that the copy can overrun neither side.
  std::memcpy(data, pcm.data(), std::min<std::size_t>(bytes, pcm.size()));
  m_pBuffer->Unlock(data, bytes, nullptr, 0);
}

void CZR_Sound::Query3D() {
  if (FAILED(m_pBuffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&m_pBuffer3D)))) {
    m_pBuffer3D = nullptr;
    Global3DSoundEnabled = false;
  }
}

bool CZR_Sound::Duplicate(const CZR_Sound& original) {
  IDirectSound* device = m_pSoundScreen ? m_pSoundScreen->Device() : nullptr;
  // A sound that already has a buffer is refused, since overwriting m_pBuffer would lose a
  // reference that the destructor has to release.
  if (!device || !original.m_pBuffer || m_pBuffer) return false;
  if (FAILED(device->DuplicateSoundBuffer(original.m_pBuffer, &m_pBuffer))) {
    m_pBuffer = nullptr;
    return false;
  }
  m_Format = original.m_Format;
  if (original.m_pBuffer3D &&
      FAILED(m_pBuffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&m_pBuffer3D)))) {
    // The duplicate stays playable without a position, and unlike Query3D this leaves
    // Global3DSoundEnabled alone.
    m_pBuffer3D = nullptr;
  }
  return true;
}

void CZR_Sound::SetVolume(std::int32_t volume) {
  m_nVolume = volume;
  if (!m_pBuffer) return;
  // Summed in 64 bits: a volume read from a file may be any 32-bit value.
  const std::int64_t sum = std::int64_t{volume} + GlobalSoundVolume;
  // A volume of -9000 with a master offset of -2000 sums to -11000 and is raised to -10000.
  // m_nVolume keeps -9000, so setting it again after a master change does not add the offset
  // twice.
  m_pBuffer->SetVolume(static_cast<LONG>(
      std::clamp<std::int64_t>(sum, DSBVOLUME_MIN, std::numeric_limits<std::int32_t>::max())));
}

void CZR_Sound::Stop() {
  if (m_pBuffer) m_pBuffer->Stop();
}

bool CZR_Sound::IsPlaying() const {
  DWORD status = 0;
  return m_pBuffer && SUCCEEDED(m_pBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void CZR_Sound::SetPosition(float x, float y, float z) {
  if (!m_pBuffer3D) return;
  const D3DVECTOR at = ToListenerSpace(x, y, z);
  m_pBuffer3D->SetPosition(at.x, at.y, at.z, m_nApplyMode);
}

void CZR_Sound::SetPositionVector(const CVector4& position) { SetPosition(position.x, position.y, position.z); }

void CZR_Sound::SetMinDistance(float distance) {
  if (m_pBuffer3D) m_pBuffer3D->SetMinDistance(distance, m_nApplyMode);
}

void CZR_Sound::SetMaxDistance(float distance) {
  if (m_pBuffer3D) m_pBuffer3D->SetMaxDistance(distance, m_nApplyMode);
}
