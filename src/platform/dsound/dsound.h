// The DirectSound services the game calls, over OpenAL-soft. This header is the whole
// contract of the layer; each call says what the game relies on.
//
// One device at a time, on one thread. A secondary buffer holds 16-bit PCM, mono or stereo;
// its samples live in an OpenAL buffer that its duplicates share, and it holds an OpenAL
// source only while it plays. Volumes are hundredths of a decibel: 0 is full volume, the
// gain is 10^(volume / 2000), and -10000 is silence. Positions are in DirectSound's
// left-handed space (the listener faces +z, +x at its right, +y up); OpenAL gets them with
// z negated. 3D settings made with DS3D_DEFERRED wait for the listener's
// CommitDeferredSettings, which applies every waiting setting at once.
#pragma once

#include <cstdint>

// IUnknown, the result helpers and D3DVECTOR are shared with the Direct3D layer, as the
// platform's sound header takes them from its Direct3D types.
#include "platform/d3d8/d3d8.h"

// ---------------------------------------------------------------------------------------
// Result codes.

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

// ---------------------------------------------------------------------------------------
// Values.

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

constexpr DWORD DSBPLAY_LOOPING = 0x1;

constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;

constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;

constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
// The 18-byte wave format of the platform.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct DSBUFFERDESC {
  DWORD dwSize;  // sizeof(DSBUFFERDESC)
  DWORD dwFlags;
  DWORD dwBufferBytes;  // 0 for the primary buffer
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;  // null for the primary buffer
  GUID guid3DAlgorithm;       // ignored
};

struct DS3DLISTENER {
  DWORD dwSize;  // sizeof(DS3DLISTENER)
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  D3DVECTOR vOrientFront;
  D3DVECTOR vOrientTop;
  float flDistanceFactor;  // kept; it scales nothing here
  float flRolloffFactor;   // 0 .. 10, applied to every 3D buffer
  float flDopplerFactor;   // 0 .. 10
};

extern const IID IID_IDirectSoundBuffer;
extern const IID IID_IDirectSound3DBuffer;
extern const IID IID_IDirectSound3DListener;

// ---------------------------------------------------------------------------------------
// Interfaces. Each object starts with one reference; Release deletes it at zero. Buffers,
// their 3D interfaces and the listener hold a reference to their device, so the device's
// OpenAL context lives until the last of them is released.

class IDirectSound3DListener : public IUnknown {
 public:
  // Position, velocity, orientation and the rolloff and Doppler factors at once.
  virtual HRESULT SetAllParameters(const DS3DLISTENER* parameters, DWORD apply) = 0;
  virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
  // The latest position set, committed or not.
  virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
  // Applies every deferred listener and buffer setting of the device together.
  virtual HRESULT CommitDeferredSettings() = 0;
};

class IDirectSound3DBuffer : public IUnknown {
 public:
  virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
  // The latest value set, committed or not.
  virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
  // Full volume up to the minimum distance, then the gain falls as minimum / distance;
  // it stops falling at the maximum distance. Distances must be positive.
  virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
  virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
  virtual HRESULT GetMinDistance(float* distance) = 0;
  virtual HRESULT GetMaxDistance(float* distance) = 0;
};

class IDirectSoundBuffer : public IUnknown {
 public:
  // IID_IDirectSound3DBuffer for a buffer made with DSBCAPS_CTRL3D, IID_IDirectSound3DListener
  // for a primary buffer made with it; E_NOINTERFACE otherwise.
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  // DSBSTATUS_PLAYING while it sounds, with DSBSTATUS_LOOPING when it loops; 0 once stopped
  // or played to its end.
  virtual HRESULT GetStatus(DWORD* status) = 0;
  // The bytes from offset (or the whole buffer with DSBLOCK_ENTIREBUFFER) as one or two
  // pieces, the second when the range wraps around the end. Refused while the samples play.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                       DWORD* secondBytes, DWORD flags) = 0;
  // Ends the lock; the samples are what the next Play of this buffer or a duplicate hears.
  virtual HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) = 0;
  // Starts from the current position, or changes only the looping of a buffer that plays.
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  // Stops and keeps the position, so the next Play resumes there.
  virtual HRESULT Stop() = 0;
  // A byte offset within the buffer, rounded down to a whole sample frame.
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  // DSBVOLUME_MIN .. DSBVOLUME_MAX; needs DSBCAPS_CTRLVOLUME.
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;
};

class IDirectSound : public IUnknown {
 public:
  // Accepted and ignored: the layer shares the output with every other program.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
  // The primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format), or a silent secondary
  // buffer of dwBufferBytes (DSBSIZE_MIN .. DSBSIZE_MAX) in a PCM format of 1 or 2 channels
  // of 16 bits at DSBFREQUENCY_MIN .. DSBFREQUENCY_MAX samples per second.
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                    IUnknown* outer) = 0;
  // A new buffer sharing the original's samples, with the original's flags, volume and 3D
  // settings, stopped at position 0.
  virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;
};

// Opens the default output (device must be null), or the loopback device when a test asked
// for it. DSERR_NODRIVER without an output, DSERR_ALLOCATED while another device lives.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer);

// ---------------------------------------------------------------------------------------
// For tests.

namespace dsound {

// Makes every later DirectSoundCreate open OpenAL-soft's loopback device, 16-bit stereo at
// rate samples per second, which plays only what RenderLoopback asks of it; 0 restores the
// default output.
void UseLoopbackDevice(int rate);

// Mixes the next frames of the loopback device into interleaved left, right samples; false
// when the open device is not a loopback device.
bool RenderLoopback(int16_t* samples, int frames);

// Failures to answer with, in place of the ones the output would give.
struct SimulatedFaults {
  bool noDevice = false;              // DirectSoundCreate: DSERR_NODRIVER
  bool no3DPrimary = false;           // a primary buffer with DSBCAPS_CTRL3D: DSERR_CONTROLUNAVAIL
  bool noPrimary = false;             // any primary buffer: DSERR_GENERIC
  bool noListener = false;            // the listener interface: E_NOINTERFACE
  bool listenerParameters = false;    // SetAllParameters: DSERR_INVALIDPARAM
  bool no3DBuffers = false;           // a secondary buffer with DSBCAPS_CTRL3D: DSERR_CONTROLUNAVAIL
  bool noBuffers = false;             // any secondary buffer: DSERR_OUTOFMEMORY
  bool no3DInterface = false;         // a buffer's 3D interface: E_NOINTERFACE
};

// Holds until the next call; SimulateFaults({}) ends every simulated failure.
void SimulateFaults(const SimulatedFaults& faults);

}  // namespace dsound
