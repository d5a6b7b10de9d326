/*
 * Follows a sound from Ogg bytes in memory to a buffer that plays. The read and seek callbacks
 * walk a memory source, the decoder pulls 16-bit PCM through them, and the sound puts that PCM
 * into a DirectSound buffer, with a 3D interface where the switches and the device allow it.
 * Simulated device faults show which failures stay with one sound and which turn a process-wide
 * switch off for all later ones.
 */
#include "Kernel/ZR_Sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kernel/ZR_OggDecoder.h"
#include "SoundSession.h"

namespace {

using testing::HasSubstr;

// The sound screen on the loopback device, with a run log to read.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_unique<CZR_Log>((scratch.path() / "Exception.log").string());
    log->Open();
  }
  void TearDown() override { log.reset(); }

  // Kept apart from SetUp so that each test can choose its faults, which must be set before the
  // screen creates the device. A failed assertion here returns from this helper only, not from the
  // test.
  void Start(const dsound::SimulatedFaults& faults = {}) {
    dsound::SimulateFaults(faults);
    ASSERT_TRUE(screen.Create());
  }
  // The source points into the caller's bytes without copying them, so they must live until
  // CreateFromOgg returns. The sound is handed back even when creation fails, letting tests look
  // at what is left of it.
  std::unique_ptr<CZR_Sound> Decoded(const std::vector<std::uint8_t>& ogg, bool want3D, HRESULT* result = nullptr) {
    auto sound = std::make_unique<CZR_Sound>(0, &screen);
    SoundMemorySource source{ogg.data(), static_cast<std::uint32_t>(ogg.size()), 0};
    const HRESULT created = sound->CreateFromOgg(source, want3D);
    if (result) *result = created;
    return sound;
  }
  std::string LogText() const {
    std::ifstream file(log->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Members are destroyed in reverse order: the screen goes first, while the loopback device still
  // exists, and the switches are reset after it.
  fixtures::LoopbackAudio audio;
  AudioGlobals globals;
  fixtures::ScratchDirectory scratch;
  std::unique_ptr<CZR_Log> log;
  CZR_SoundScreen screen{nullptr};
};

TEST(SoundMemorySource, ReadsCopyWhatIsLeftAndAdvance) {
  const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
  SoundMemorySource source{bytes, 5, 0};
  std::uint8_t out[8] = {};
  // The result counts bytes, not items as fread would: one item of two bytes gives 2.
  EXPECT_EQ(VorbisRead(out, 2, 1, &source), 2u);
  // Eight bytes are asked for and three are left, so 3, 4 and 5 are copied and the last lands in
  // out[2].
  EXPECT_EQ(VorbisRead(out, 1, 8, &source), 3u);
  EXPECT_EQ(out[2], 5);
  EXPECT_EQ(VorbisRead(out, 1, 8, &source), 0u);
  source.position = 0;
  // Size times count overflows here. The product must not wrap to a small number, and the read
  // still gives all five bytes.
  EXPECT_EQ(VorbisRead(out, std::numeric_limits<std::size_t>::max(), 2, &source), 5u);
  EXPECT_EQ(VorbisTell(&source), 5);
  EXPECT_EQ(VorbisClose(&source), 0);
}

// Targets outside the data end at 0 or at 10, and the call still reports success. The two extreme
// offsets would overflow a plain 64-bit sum: 5 plus the largest value has to end at 10, not wrap
// to a negative position and end at 0.
TEST(SoundMemorySource, SeeksClampToTheData) {
  const std::uint8_t bytes[10] = {};
  const struct {
    std::uint32_t from;
    std::int64_t offset;
    int origin;
    std::uint32_t to;
  } cases[] = {
      {5, 3, SEEK_SET, 3},   {5, -20, SEEK_SET, 0}, {5, 20, SEEK_SET, 10},
      {5, 2, SEEK_CUR, 7},   {5, -7, SEEK_CUR, 0},  {5, -4, SEEK_END, 6},
      {5, 4, SEEK_END, 10},  {5, std::numeric_limits<std::int64_t>::max(), SEEK_CUR, 10},
      {5, std::numeric_limits<std::int64_t>::min(), SEEK_END, 0},
  };
  for (const auto& c : cases) {
    SoundMemorySource source{bytes, 10, c.from};
    EXPECT_EQ(VorbisSeek(&source, c.offset, c.origin), 0);
    EXPECT_EQ(source.position, c.to) << c.offset << " from " << c.origin;
  }
}

TEST(SoundMemorySource, AnUnknownSeekOriginIsReportedAndIgnored) {
  const std::uint8_t bytes[10] = {};
  SoundMemorySource source{bytes, 10, 4};
  testing::internal::CaptureStdout();
  // An origin of 7 is none of the three SEEK values. The message goes to standard output, not to
  // the run log, and the position stays at 4.
  EXPECT_EQ(VorbisSeek(&source, 2, 7), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** ERROR *** Unknown seek command in VorbisSeek\n");
  EXPECT_EQ(source.position, 4u);
}

TEST(OggDecoder, DecodesTheWholeStreamTo16BitPcm) {
  const std::vector<std::uint8_t> ogg = ToneOgg(200);
  SoundMemorySource source{ogg.data(), static_cast<std::uint32_t>(ogg.size()), 0};
  std::optional<DecodedSound> sound = DecodeOggVorbis(source);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(sound->format.nChannels, 1);
  EXPECT_EQ(sound->format.nSamplesPerSec, 22050u);
  // One channel of 16 bits is 2 bytes per frame, and 22050 frames a second make 44100 bytes.
  EXPECT_EQ(sound->format.nBlockAlign, 2);
  EXPECT_EQ(sound->format.nAvgBytesPerSec, 44100u);
  // 200 ms is a fifth of 22050 samples, 4410, at 2 bytes each: 8820 bytes.
  EXPECT_EQ(sound->pcm.size(), 2u * 22050 / 5);
}

// A stereo sound of 3 s at 44100 Hz decodes to 529200 bytes; only the first 500000 stay.
TEST(OggDecoder, KeepsTheFirst500000Bytes) {
  std::vector<std::int16_t> samples(44100 * 3 * 2);
  // A changing wave makes the comparison of the two results below meaningful, which silence would
  // not.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.01));
  const std::vector<std::uint8_t> ogg = formats::OggVorbisBytes(samples, 2, 44100);
  SoundMemorySource whole{ogg.data(), static_cast<std::uint32_t>(ogg.size()), 0};
  // The limit of 600000 is above the decoded size, so this result is complete and serves as the
  // reference for the capped one.
  std::optional<DecodedSound> all = DecodeOggVorbis(whole, 600000);
  SoundMemorySource capped{ogg.data(), static_cast<std::uint32_t>(ogg.size()), 0};
  std::optional<DecodedSound> cut = DecodeOggVorbis(capped);
  ASSERT_TRUE(all && cut);
  EXPECT_EQ(all->pcm.size(), 529200u);
  ASSERT_EQ(cut->pcm.size(), kMaxDecodedBytes);
  EXPECT_TRUE(std::equal(cut->pcm.begin(), cut->pcm.end(), all->pcm.begin()));
}

TEST(OggDecoder, RefusesWhatIsNotOggVorbis) {
  // No bytes at all, the Ogg page mark with nothing after it, and 5000 bytes without any page
  // mark.
  const std::vector<std::uint8_t> cases[] = {{}, {'O', 'g', 'g', 'S'}, std::vector<std::uint8_t>(5000, 0x41)};
  for (const auto& bytes : cases) {
    SoundMemorySource source{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
    EXPECT_FALSE(DecodeOggVorbis(source)) << bytes.size();
  }
  std::vector<std::uint8_t> cutShort = ToneOgg(200);
  cutShort.resize(cutShort.size() / 2);
  SoundMemorySource source{cutShort.data(), static_cast<std::uint32_t>(cutShort.size()), 0};
  // A stream cut short is refused or decodes to less, never read past its end.
  std::optional<DecodedSound> half = DecodeOggVorbis(source);
  // Either outcome is accepted, since where the cut falls among the pages decides how much can be
  // decoded.
  EXPECT_TRUE(!half || half->pcm.size() < 2u * 22050 / 5);
}

// The listener sits at game position (80, 0, 200) and 160 game units make one listener unit. For z
// = 160 that is (160 - 200) / 160 = -0.25, and x = 240 gives (240 - 80) / 160 = 1.
TEST(Sound, GamePositionsMapIntoListenerSpace) {
  const struct {
    float x, y, z;
    D3DVECTOR listener;
  } cases[] = {
      {80, 0, 200, {0, 0, 0}}, {80, 0, 160, {0, 0, -0.25f}}, {240, 160, 360, {1, 1, 1}}, {0, 0, 0, {-0.5f, 0, -1.25f}}};
  for (const auto& c : cases) {
    const D3DVECTOR at = CZR_Sound::ToListenerSpace(c.x, c.y, c.z);
    EXPECT_FLOAT_EQ(at.x, c.listener.x);
    EXPECT_FLOAT_EQ(at.y, c.listener.y);
    EXPECT_FLOAT_EQ(at.z, c.listener.z);
  }
}

TEST_F(SoundTest, A3DSoundTakesItsSettingsDeferred) {
  Start();
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), true);
  ASSERT_NE(sound->Buffer(), nullptr);
  ASSERT_NE(sound->Buffer3D(), nullptr);
  // Nothing commits the deferred settings in this test, yet the getters already return the new
  // values.
  sound->SetPosition(80, 0, 160);
  sound->SetMinDistance(2.0f);
  sound->SetMaxDistance(6.0f);
  D3DVECTOR at = {};
  sound->Buffer3D()->GetPosition(&at);
  EXPECT_FLOAT_EQ(at.z, -0.25f);
  float distance = 0;
  sound->Buffer3D()->GetMaxDistance(&distance);
  EXPECT_EQ(distance, 6.0f);
}

TEST_F(SoundTest, Want3DWhile3DIsOffGivesAPlainBuffer) {
  Start();
  // Cleared after Start, because creating the screen turns 3D sound on.
  Global3DSoundEnabled = false;
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), true);
  ASSERT_NE(sound->Buffer(), nullptr);
  EXPECT_EQ(sound->Buffer3D(), nullptr);
  // Position and distance calls must be harmless on a sound without a 3D interface, since callers
  // need not know which kind they got.
  sound->SetPosition(0, 0, 0);
  sound->SetMinDistance(2.0f);
  IDirectSound3DBuffer* spatial = nullptr;
  // The buffer itself refuses the interface, which shows it was created without 3D control and not
  // merely left unqueried.
  EXPECT_EQ(sound->Buffer()->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&spatial)),
            E_NOINTERFACE);
}

TEST_F(SoundTest, AStreamTheDecoderRefusesKeepsNoBufferAndSucceeds) {
  Start();
  // Starts as a failure so that DS_OK below has to come from the call.
  HRESULT result = E_FAIL;
  std::unique_ptr<CZR_Sound> sound = Decoded({1, 2, 3, 4}, false, &result);
  EXPECT_EQ(result, DS_OK);
  EXPECT_EQ(sound->Buffer(), nullptr);
  // Without a buffer these calls do nothing to the device, but the volume is still remembered.
  sound->SetVolume(-100);
  sound->Stop();
  EXPECT_EQ(sound->Volume(), -100);
}

// An empty stream, or one of a format the device cannot play, fails alone: the switches
// stay, and the next sound gets its 3D buffer.
TEST_F(SoundTest, ASoundThatCannotBePlayedFailsAlone) {
  Start();
  // Three channels of 4410 frames: the stream is valid and decodes, and it is the device that
  // rejects the format.
  std::vector<std::int16_t> threeChannels(3 * 4410, 1000);
  for (const auto& [ogg, error] : {std::pair{formats::OggVorbisBytes({}, 1, 22050), DSERR_INVALIDPARAM},
                                   std::pair{formats::OggVorbisBytes(threeChannels, 3, 22050), DSERR_BADFORMAT}}) {
    HRESULT result = DS_OK;
    std::unique_ptr<CZR_Sound> sound = Decoded(ogg, true, &result);
    EXPECT_EQ(result, error);
    EXPECT_EQ(sound->Buffer(), nullptr);
    // The fault lies in the data here, not in the device, so it must not silence the sounds that
    // follow.
    EXPECT_TRUE(GlobalSoundEnabled);
    EXPECT_TRUE(Global3DSoundEnabled);
  }
  EXPECT_NE(Decoded(ToneOgg(), true)->Buffer3D(), nullptr);
}

TEST_F(SoundTest, A3DBufferTheDeviceRefusesEnds3DSoundForTheRun) {
  Start({.no3DBuffers = true});
  HRESULT result = E_FAIL;
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), true, &result);
  // The refused 3D buffer is replaced by a plain one within the same call, so the caller sees
  // success and only the 3D switch is lost.
  EXPECT_EQ(result, DS_OK);
  EXPECT_NE(sound->Buffer(), nullptr);
  EXPECT_EQ(sound->Buffer3D(), nullptr);
  EXPECT_FALSE(Global3DSoundEnabled);
  EXPECT_TRUE(GlobalSoundEnabled);
  EXPECT_THAT(LogText(), HasSubstr("Error create sound buffer with DSBCAPS_CTRL3D\n"));
}

TEST_F(SoundTest, ABufferTheDeviceRefusesEndsSoundForTheRun) {
  Start({.noBuffers = true});
  HRESULT result = DS_OK;
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), false, &result);
  EXPECT_EQ(result, DSERR_OUTOFMEMORY);
  EXPECT_EQ(sound->Buffer(), nullptr);
  // Both switches go off although only a plain buffer was asked for. With GlobalSoundEnabled off,
  // the sound server then answers requests with null.
  EXPECT_FALSE(Global3DSoundEnabled);
  EXPECT_FALSE(GlobalSoundEnabled);
}

TEST_F(SoundTest, AMissing3DInterfaceEnds3DSoundAndKeepsAPlainBuffer) {
  // Unlike the fault above, the device does grant a 3D buffer here, and only the query for its
  // interface fails.
  Start({.no3DInterface = true});
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), true);
  EXPECT_NE(sound->Buffer(), nullptr);
  EXPECT_EQ(sound->Buffer3D(), nullptr);
  EXPECT_FALSE(Global3DSoundEnabled);
  EXPECT_TRUE(GlobalSoundEnabled);
}

// The buffer gets the sound's volume plus the master offset, never below -10000, whatever
// 32-bit values the two hold.
TEST_F(SoundTest, VolumeAddsTheMasterOffset) {
  Start();
  std::unique_ptr<CZR_Sound> sound = Decoded(ToneOgg(), false);
  const struct {
    std::int32_t master, volume;
    LONG buffer;
  } cases[] = {{0, -300, -300},
               {-2000, -300, -2300},
               {-10000, -300, -10000},
               {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), -10000}};
  // The offset is set before SetVolume, which adds it: -2000 - 300 = -2300. A sum of -10300 is
  // raised to -10000, and the two smallest 32-bit values must be added without wrapping to 0.
  for (const auto& c : cases) {
    GlobalSoundVolume = c.master;
    sound->SetVolume(c.volume);
    // Volume() returns the sound's own value without the offset, so a new master volume can be
    // applied to it later.
    EXPECT_EQ(sound->Volume(), c.volume);
    LONG volume = 1;
    sound->Buffer()->GetVolume(&volume);
    EXPECT_EQ(volume, c.buffer) << c.master << " " << c.volume;
  }
}

TEST_F(SoundTest, ADuplicateSharesTheSamplesAndHasIts3DInterface) {
  Start();
  std::unique_ptr<CZR_Sound> head = Decoded(ToneOgg(), true);
  CZR_Sound duplicate(0, &screen);
  ASSERT_TRUE(duplicate.Duplicate(*head));
  EXPECT_NE(duplicate.Buffer(), head->Buffer());
  EXPECT_NE(duplicate.Buffer3D(), nullptr);
  CZR_Sound plain(0, &screen);
  // A sound without a buffer has nothing to share, so duplicating it fails.
  EXPECT_FALSE(plain.Duplicate(CZR_Sound(0, &screen)));
  duplicate.Buffer()->Play(0, 0, 0);
  // Only the duplicate was started, so what is heard proves that it reaches the head's samples.
  EXPECT_GT(fixtures::LoopbackAudio::Loudness(4096), 1000.0);
}

}  // namespace
