/*
 * Plays generated tones through the DirectSound layer into a loopback output and judges the result
 * by the loudness of the rendered mix, next to return codes and read-back state. The fixture opens
 * the device, its primary buffer and the listener, and a test then makes a tone, changes its
 * settings, renders a block and compares the overall or per-channel level. Blocks are often
 * rendered and dropped after a change, so that the measurement starts once it has taken effect.
 * One device can be open at a time, so each test has to release its own before the next begins.
 */
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fixtures/LoopbackAudio.h"

namespace {

using fixtures::LoopbackAudio;

// The frames rendered in one step. It has to stay well above the 1000 frames of the short tones,
// which are expected to end within a single step.
constexpr int kFrames = 4096;

// The block size and byte rate follow from the 16-bit samples: stereo at 22050 Hz gives 4 bytes a
// frame and 88200 bytes a second. Tests of refused formats start from this and spoil one field.
WAVEFORMATEX PcmFormat(WORD channels, DWORD rate = LoopbackAudio::kRate) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

// The description keeps the format pointer, so the format has to live until the buffer is created.
// A primary buffer is described with no bytes and no format.
DSBUFFERDESC Description(DWORD flags, DWORD bytes, WAVEFORMATEX* format) {
  DSBUFFERDESC description = {};
  description.dwSize = sizeof(DSBUFFERDESC);
  description.dwFlags = flags;
  description.dwBufferBytes = bytes;
  description.lpwfxFormat = format;
  return description;
}

// The audio member is constructed before SetUp opens the device and destroyed after TearDown has
// released it, so the loopback helper outlives everything that plays through it.
class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    // The listener interface belongs to a primary buffer made with 3D control, so that flag has to
    // stay for the query below to succeed.
    DSBUFFERDESC primaryDescription = Description(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, 0, nullptr);
    ASSERT_EQ(device->CreateSoundBuffer(&primaryDescription, &primary, nullptr), DS_OK);
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), DS_OK);
  }
  // TearDown also runs when an assertion stops SetUp halfway, hence the null checks. Sounds and
  // their 3D interfaces are released first and the device last.
  void TearDown() override {
    for (IUnknown* object : owned) object->Release();
    if (listener) listener->Release();
    if (primary) primary->Release();
    if (device) device->Release();
  }

  // A buffer holding a sine of 440 Hz at full scale, a second long.
  IDirectSoundBuffer* Tone(DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, int frames = LoopbackAudio::kRate) {
    WAVEFORMATEX format = PcmFormat(1);
    DSBUFFERDESC description = Description(flags, static_cast<DWORD>(frames * 2), &format);
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    void* data = nullptr;
    DWORD bytes = 0;
    // With the entire-buffer flag the size argument of 0 is ignored, and the lock returns all
    // frames * 2 bytes in one piece.
    EXPECT_EQ(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    auto* samples = static_cast<int16_t*>(data);
    for (int i = 0; i < frames; ++i) {
      // A peak of 20000 makes the tone's own RMS about 14142, which leaves room above the loudness
      // floors of 5000 and 2000 used by the tests.
      samples[i] = static_cast<int16_t>(20000.0 * std::sin(2.0 * M_PI * 440.0 * i / LoopbackAudio::kRate));
    }
    EXPECT_EQ(buffer->Unlock(data, bytes, nullptr, 0), DS_OK);
    owned.push_back(buffer);
    return buffer;
  }

  // The query adds a reference of its own, so the interface goes into owned beside its buffer. The
  // result is null for a buffer that offers no 3D interface.
  IDirectSound3DBuffer* Spatial(IDirectSoundBuffer* buffer) {
    IDirectSound3DBuffer* spatial = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&spatial)), DS_OK);
    if (spatial) owned.push_back(spatial);
    return spatial;
  }

  LoopbackAudio audio;
  IDirectSound* device = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSound3DListener* listener = nullptr;
  std::vector<IUnknown*> owned;
};

TEST_F(DirectSoundTest, APlayingBufferIsHeardAndStopsBeingHeardWhenStopped) {
  IDirectSoundBuffer* tone = Tone();
  EXPECT_LT(LoopbackAudio::Loudness(kFrames), 1.0);
  ASSERT_EQ(tone->Play(0, 0, 0), DS_OK);
  DWORD status = 0;
  tone->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING);
  EXPECT_GT(LoopbackAudio::Loudness(kFrames), 5000.0);
  tone->Stop();
  // One block is rendered and dropped after the stop, so the level measured next contains nothing
  // from the transition.
  LoopbackAudio::Render(kFrames);
  EXPECT_LT(LoopbackAudio::Loudness(kFrames), 1.0);
}

// gain = 10^(volume / 2000): -600 is half the amplitude, -2000 a tenth, -10000 nothing.
TEST_F(DirectSoundTest, VolumeFollowsTheDecibelScale) {
  IDirectSoundBuffer* tone = Tone(DSBCAPS_CTRLVOLUME);
  // Looping keeps the tone sounding through all the blocks below, so a drop in level can only come
  // from the volume.
  tone->Play(0, 0, DSBPLAY_LOOPING);
  LoopbackAudio::Render(kFrames);
  const double full = LoopbackAudio::Loudness(kFrames);
  for (auto [volume, ratio] : {std::pair{-600, 0.501}, {-2000, 0.1}, {-10000, 0.0}}) {
    ASSERT_EQ(tone->SetVolume(volume), DS_OK);
    LoopbackAudio::Render(kFrames);
    EXPECT_NEAR(LoopbackAudio::Loudness(kFrames) / full, ratio, 0.01) << volume;
  }
  LONG volume = 0;
  tone->GetVolume(&volume);
  EXPECT_EQ(volume, -10000);
  // The accepted range is -10000 to 0, and both neighbours of its ends are refused. The last check
  // uses a buffer made without volume control, for which even a valid volume is refused.
  EXPECT_EQ(tone->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(tone->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(Tone(0)->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

// The listener's right is +x facing +z; facing +x it is -z, which only holds when both the
// listener's orientation and the sound's position reach OpenAL with z negated.
TEST_F(DirectSoundTest, ASoundAtTheListenersRightIsLouderOnTheRight) {
  struct Case {
    D3DVECTOR front;
    D3DVECTOR position;
    bool right;
  };
  for (const Case& c : {Case{{0, 0, 1}, {1, 0, 0}, true}, Case{{0, 0, 1}, {-1, 0, 0}, false},
                        Case{{1, 0, 0}, {0, 0, -1}, true}, Case{{1, 0, 0}, {0, 0, 1}, false}}) {
    // After the size come position, velocity, front and top, then the distance, rolloff and
    // Doppler factors, left at 1.
    DS3DLISTENER parameters = {sizeof(DS3DLISTENER), {0, 0, 0}, {0, 0, 0}, c.front, {0, 1, 0}, 1, 1, 1};
    ASSERT_EQ(listener->SetAllParameters(&parameters, DS3D_IMMEDIATE), DS_OK);
    IDirectSoundBuffer* tone = Tone();
    Spatial(tone)->SetPosition(c.position.x, c.position.y, c.position.z, DS3D_IMMEDIATE);
    tone->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> mix = LoopbackAudio::Render(kFrames);
    const double left = LoopbackAudio::Rms(mix, 0);
    const double right = LoopbackAudio::Rms(mix, 1);
    EXPECT_GT(c.right ? right : left, 2.0 * (c.right ? left : right)) << c.position.x << " " << c.position.z;
    // The tones live until TearDown, so one left looping would be mixed into the next case and
    // blur its left and right levels.
    tone->Stop();
  }
}

TEST_F(DirectSoundTest, DeferredSettingsWaitForTheCommit) {
  IDirectSoundBuffer* tone = Tone();
  IDirectSound3DBuffer* spatial = Spatial(tone);
  spatial->SetPosition(1, 0, 0, DS3D_IMMEDIATE);
  tone->Play(0, 0, DSBPLAY_LOOPING);
  spatial->SetPosition(-1, 0, 0, DS3D_DEFERRED);
  D3DVECTOR latest = {};
  spatial->GetPosition(&latest);
  // The getter gives the latest value set, even though the sound is still heard at the old place
  // until the commit.
  EXPECT_EQ(latest.x, -1.0f);
  std::vector<int16_t> before = LoopbackAudio::Render(kFrames);
  EXPECT_GT(LoopbackAudio::Rms(before, 1), LoopbackAudio::Rms(before, 0));
  listener->CommitDeferredSettings();
  LoopbackAudio::Render(kFrames);
  std::vector<int16_t> after = LoopbackAudio::Render(kFrames);
  EXPECT_GT(LoopbackAudio::Rms(after, 0), LoopbackAudio::Rms(after, 1));
}

// Beyond the minimum distance the gain is minimum / distance, and it stops falling at the
// maximum distance.
TEST_F(DirectSoundTest, DistanceAttenuatesBetweenTheMinimumAndTheMaximum) {
  IDirectSoundBuffer* tone = Tone();
  IDirectSound3DBuffer* spatial = Spatial(tone);
  spatial->SetMinDistance(2.0f, DS3D_IMMEDIATE);
  spatial->SetMaxDistance(6.0f, DS3D_IMMEDIATE);
  tone->Play(0, 0, DSBPLAY_LOOPING);
  // With a minimum of 2 and a maximum of 6, distances 1 and 2 sound alike, 4 gives 2 / 4 = 0.5,
  // and 12 is held at 6, giving 2 / 6 = 1/3. Moving along z keeps the sound centred, so only
  // distance changes the level.
  auto loudnessAt = [&](float z) {
    spatial->SetPosition(0, 0, z, DS3D_IMMEDIATE);
    LoopbackAudio::Render(kFrames);
    return LoopbackAudio::Loudness(kFrames);
  };
  const double near = loudnessAt(1.0f);
  EXPECT_NEAR(loudnessAt(2.0f) / near, 1.0, 0.02);
  EXPECT_NEAR(loudnessAt(4.0f) / near, 0.5, 0.02);
  EXPECT_NEAR(loudnessAt(12.0f) / near, 1.0 / 3.0, 0.02);
  EXPECT_EQ(spatial->SetMinDistance(0.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, PlainBuffersSoundAtTheListener) {
  IDirectSoundBuffer* tone = Tone(DSBCAPS_CTRLVOLUME);
  IDirectSound3DBuffer* spatial = nullptr;
  EXPECT_EQ(tone->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&spatial)), E_NOINTERFACE);
  EXPECT_EQ(spatial, nullptr);
  // If the listener's place counted for a plain buffer, 100 units to one side would make it faint
  // and lopsided. Equal channels at a high level show that it does not.
  listener->SetPosition(100, 0, 0, DS3D_IMMEDIATE);
  tone->Play(0, 0, DSBPLAY_LOOPING);
  std::vector<int16_t> mix = LoopbackAudio::Render(kFrames);
  EXPECT_NEAR(LoopbackAudio::Rms(mix, 0), LoopbackAudio::Rms(mix, 1), 1.0);
  EXPECT_GT(LoopbackAudio::Rms(mix, 0), 5000.0);
}

TEST_F(DirectSoundTest, OneShotsEndOnTheirOwnAndLoopsKeepPlaying) {
  IDirectSoundBuffer* once = Tone(DSBCAPS_CTRLVOLUME, 1000);
  IDirectSoundBuffer* loop = Tone(DSBCAPS_CTRLVOLUME, 1000);
  once->Play(0, 0, 0);
  loop->Play(0, 0, DSBPLAY_LOOPING);
  // One block of 4096 frames outlasts the 1000-frame one-shot and takes the loop round about four
  // times.
  LoopbackAudio::Render(kFrames);
  DWORD status = 0;
  once->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  loop->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(DirectSoundTest, StopKeepsThePositionAndPlayResumesThere) {
  IDirectSoundBuffer* tone = Tone();
  tone->Play(0, 0, 0);
  LoopbackAudio::Render(kFrames);
  tone->Stop();
  DWORD position = 0;
  tone->GetCurrentPosition(&position, nullptr);
  // One block of 4096 mono frames is 8192 bytes; the 2048 bytes of slack either way, 1024 frames,
  // allow for the mixer working in chunks.
  EXPECT_GE(position, static_cast<DWORD>(kFrames * 2 - 2048));
  EXPECT_LE(position, static_cast<DWORD>(kFrames * 2 + 2048));
  tone->Play(0, 0, 0);
  DWORD resumed = 0;
  tone->GetCurrentPosition(&resumed, nullptr);
  // Nothing is rendered between Play and this read, so the position has to be exactly the one
  // where it stopped.
  EXPECT_EQ(resumed, position);
  // Positions are rounded down to a whole frame: byte 3 lies inside the second 2-byte frame and
  // becomes 2. The buffer's own size, kRate * 2 bytes, is already past the last position and is
  // refused.
  EXPECT_EQ(tone->SetCurrentPosition(3), DS_OK);
  tone->GetCurrentPosition(&resumed, nullptr);
  EXPECT_EQ(resumed, 2u);
  EXPECT_EQ(tone->SetCurrentPosition(LoopbackAudio::kRate * 2), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, DuplicatesShareTheSamplesAndTheirSettings) {
  IDirectSoundBuffer* tone = Tone();
  tone->SetVolume(-600);
  IDirectSound3DBuffer* toneSpatial = Spatial(tone);
  toneSpatial->SetPosition(1, 0, 0, DS3D_IMMEDIATE);
  IDirectSoundBuffer* duplicate = nullptr;
  // The duplicate takes over the volume and the 3D position the original has at this moment, so
  // both are set before the call.
  ASSERT_EQ(device->DuplicateSoundBuffer(tone, &duplicate), DS_OK);
  owned.push_back(duplicate);
  LONG volume = 0;
  duplicate->GetVolume(&volume);
  EXPECT_EQ(volume, -600);
  D3DVECTOR position = {};
  Spatial(duplicate)->GetPosition(&position);
  EXPECT_EQ(position.x, 1.0f);
  duplicate->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_GT(LoopbackAudio::Loudness(kFrames), 2000.0);
  void* data = nullptr;
  DWORD bytes = 0;
  // While a duplicate shares the samples, the original refuses to be locked.
  EXPECT_EQ(tone->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_INVALIDCALL);
  // Releasing the original leaves the duplicate's samples in place.
  owned.erase(owned.begin(), owned.begin() + 2);
  // The two entries just dropped from owned are the tone and its 3D interface, the first ones
  // added. Without that, TearDown would release them a second time.
  toneSpatial->Release();
  tone->Release();
  EXPECT_GT(LoopbackAudio::Loudness(kFrames), 2000.0);
}

TEST_F(DirectSoundTest, LocksWrapAroundTheEnd) {
  IDirectSoundBuffer* tone = Tone(DSBCAPS_CTRLVOLUME, 100);
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  // 100 frames are 200 bytes, so a lock of 100 bytes from 150 gives 50 up to the end and 50 from
  // the start. The first piece therefore lies 150 bytes after the second.
  ASSERT_EQ(tone->Lock(150, 100, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  EXPECT_EQ(firstBytes, 50u);
  EXPECT_EQ(secondBytes, 50u);
  EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 150);
  // The same kind of whole-buffer lock succeeds in Tone; here it is refused because the first lock
  // is still held.
  EXPECT_EQ(tone->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_INVALIDPARAM);
  tone->Unlock(first, firstBytes, second, secondBytes);
  // These two follow the Unlock so that the range alone is the reason for refusal: offset 200 is
  // the end of the buffer, and 201 bytes are one more than it holds.
  EXPECT_EQ(tone->Lock(200, 1, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(tone->Lock(0, 201, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, BuffersTheLayerCannotPlayAreRefused) {
  struct Case {
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT result;
  };
  WAVEFORMATEX eightBit = PcmFormat(1);
  eightBit.wBitsPerSample = 8;
  WAVEFORMATEX badAlign = PcmFormat(2);
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX notPcm = PcmFormat(1);
  notPcm.wFormatTag = 2;
  // Sizes must be whole, non-empty frames, so 0 and 3 bytes fail for mono while 4 bytes, one
  // stereo frame, pass. The format cases use 600 bytes, which divides evenly by 2, 4 and 6, so the
  // size cannot be what is refused. The cases are copied because the description takes a pointer
  // to a format that is not const.
  for (Case c : {Case{PcmFormat(1), 0, DSERR_INVALIDPARAM}, Case{PcmFormat(1), 3, DSERR_INVALIDPARAM},
                 Case{PcmFormat(2), 4, DS_OK}, Case{PcmFormat(3), 600, DSERR_BADFORMAT},
                 Case{eightBit, 600, DSERR_BADFORMAT}, Case{badAlign, 600, DSERR_BADFORMAT},
                 Case{notPcm, 600, DSERR_BADFORMAT}, Case{PcmFormat(1, 99), 600, DSERR_BADFORMAT}}) {
    DSBUFFERDESC description = Description(DSBCAPS_CTRLVOLUME, c.bytes, &c.format);
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), c.result) << c.bytes;
    EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
    if (buffer) buffer->Release();
  }
  DSBUFFERDESC wrongSize = Description(DSBCAPS_CTRLVOLUME, 600, nullptr);
  wrongSize.dwSize = 20;
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(device->CreateSoundBuffer(&wrongSize, &buffer, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, OneDeviceAtATime) {
  IDirectSound* second = nullptr;
  // The fixture already holds the one device, so this second request is refused and leaves the
  // pointer null.
  EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(second, nullptr);
}

TEST_F(DirectSoundTest, SimulatedFaultsRefuseWhatTheyName) {
  WAVEFORMATEX format = PcmFormat(1);
  DSBUFFERDESC spatial = Description(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, 600, &format);
  DSBUFFERDESC plain = Description(DSBCAPS_CTRLVOLUME, 600, &format);
  DSBUFFERDESC primary3D = Description(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr);
  IDirectSoundBuffer* buffer = nullptr;

  // Each call replaces the faults set before it: the Tone further down could not be created if the
  // buffer faults from the earlier steps were still on.
  dsound::SimulateFaults({.no3DBuffers = true});
  EXPECT_EQ(device->CreateSoundBuffer(&spatial, &buffer, nullptr), DSERR_CONTROLUNAVAIL);
  // A plain buffer still works under this fault, which shows that only 3D control is refused.
  ASSERT_EQ(device->CreateSoundBuffer(&plain, &buffer, nullptr), DS_OK);
  buffer->Release();
  dsound::SimulateFaults({.noBuffers = true});
  EXPECT_EQ(device->CreateSoundBuffer(&plain, &buffer, nullptr), DSERR_OUTOFMEMORY);
  dsound::SimulateFaults({.no3DPrimary = true});
  EXPECT_EQ(device->CreateSoundBuffer(&primary3D, &buffer, nullptr), DSERR_CONTROLUNAVAIL);
  dsound::SimulateFaults({.listenerParameters = true});
  DS3DLISTENER parameters = {sizeof(DS3DLISTENER), {}, {}, {0, 0, 1}, {0, 1, 0}, 1, 1, 1};
  EXPECT_EQ(listener->SetAllParameters(&parameters, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  dsound::SimulateFaults({.no3DInterface = true});
  IDirectSound3DBuffer* interface3D = nullptr;
  EXPECT_EQ(Tone()->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&interface3D)), E_NOINTERFACE);
  dsound::SimulateFaults({.noDevice = true});
  IDirectSound* second = nullptr;
  // The fixture's device is still open, yet the answer is the missing driver and not
  // DSERR_ALLOCATED, so this fault comes before the one-device rule.
  EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_NODRIVER);
}

// The tests' own output is OpenAL-soft's null device, which plays to nowhere in real time.
TEST(DirectSoundOutput, TheDefaultOutputOpensAndPlays) {
  // This turns the loopback off and has to come before the device is created. The failing
  // RenderLoopback below confirms that the device opened is not a loopback one.
  dsound::UseLoopbackDevice(0);
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  EXPECT_FALSE(dsound::RenderLoopback(nullptr, 0));
  WAVEFORMATEX format = PcmFormat(2, 22050);
  // 4000 bytes are 1000 stereo frames, about 45 ms at 22050 Hz.
  DSBUFFERDESC description = Description(DSBCAPS_CTRLVOLUME, 4000, &format);
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The buffer is released while it is still looping, without a Stop, and before its device.
  buffer->Release();
  device->Release();
}

}  // namespace
