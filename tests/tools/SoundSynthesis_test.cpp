/*
 * Checks what sound descriptions turn into: sample counts, loudness, pitch and refusals, and that
 * Ogg encoding repeats byte for byte. Sound parses the words and synthesises them in one step.
 * Peak and Frequency then measure a window of samples, so most checks allow a tolerance instead of
 * fixing exact waveforms.
 */
#include "formats/SoundSynthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/OggVorbisWriter.h"

namespace {

using formats::ParseSoundDescription;
using formats::SynthesiseSound;

std::vector<int16_t> Sound(const std::vector<std::string>& words) { return SynthesiseSound(ParseSoundDescription(words)); }

// Works in int so that -32768 yields 32768. The end is clamped to the samples and an empty window
// gives 0.
int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

// Zero crossings per second: twice the frequency of a tone.
double Frequency(const std::vector<int16_t>& samples, size_t from, size_t to) {
  // Zero counts as positive. Unlike Peak this does not clamp, so `to` must stay within the samples
  // and above `from`.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return crossings * formats::kSynthesisRate / 2.0 / double(to - from);
}

TEST(SoundSynthesis, PartsFollowEachOtherAtTheirLengths) {
  const std::vector<int16_t> samples = Sound({"tone", "441", "100", "silence", "50", "noise", "100", "gain", "0.5"});
  // 50 ms is 1102.5 samples, cut to 1102. This is an ASSERT because the windows below rely on the
  // total.
  ASSERT_EQ(samples.size(), 2205u + 1102u + 2205u);
  // A crossing in 2205 samples is worth 5 Hz: 88 of them read as 440.
  EXPECT_NEAR(Frequency(samples, 0, 2205), 441.0, 10.0);
  EXPECT_NEAR(Peak(samples, 0, 2205), 0.8 * 32767, 100);
  EXPECT_EQ(Peak(samples, 2205, 3307), 0);
  // The gain halves only the noise it follows; the tone above keeps its 0.8 peak.
  EXPECT_NEAR(Peak(samples, 3307, samples.size()), 0.4 * 32767, 500);
  EXPECT_EQ(Sound({"noise", "100"}), Sound({"noise", "100"}));
}

TEST(SoundSynthesis, SweepsGlideAndEnvelopesShape) {
  const std::vector<int16_t> sweep = Sound({"sweep", "200", "2000", "1000"});
  // The glide is linear, so the first tenth averages 200 + 1800 * 0.05 = 290 Hz, and the last
  // 1910.
  EXPECT_NEAR(Frequency(sweep, 0, 2205), 290.0, 40.0);
  EXPECT_NEAR(Frequency(sweep, sweep.size() - 2205, sweep.size()), 1910.0, 60.0);
  // 10 ms up, 10 ms down to half, held, then 50 ms down to silence.
  const std::vector<int16_t> shaped = Sound({"tone", "1000", "200", "envelope", "10", "10", "0.5", "50"});
  // 22 samples are about 1 ms, a tenth of the rise, so the peak is near 0.08 of full scale.
  EXPECT_LT(Peak(shaped, 0, 22), 0.1 * 32767);
  EXPECT_NEAR(Peak(shaped, 1000, 2000), 0.4 * 32767, 300);
  EXPECT_LT(Peak(shaped, shaped.size() - 22, shaped.size()), 0.02 * 32767);
}

TEST(SoundSynthesis, BadDescriptionsAreRefused) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {}, {"envelope", "1", "1", "1", "1"}, {"tone", "0", "100"}, {"tone", "440", "0"}, {"tone", "440", "x"},
           {"noise", "100", "gain", "2"}, {"noise", "100", "envelope", "1", "1", "1"}, {"tone", "inf", "10"}}) {
    // The label guards against the empty description, which has no words[0].
    EXPECT_THROW(ParseSoundDescription(words), std::invalid_argument) << (words.empty() ? "" : words[0]);
  }
}

TEST(OggVorbisWriter, TheSameSamplesGiveTheSameBytes) {
  const std::vector<int16_t> samples = Sound({"noise", "200"});
  EXPECT_EQ(formats::OggVorbisBytes(samples, 1, 22050), formats::OggVorbisBytes(samples, 1, 22050));
  EXPECT_THROW(formats::OggVorbisBytes(samples, 0, 22050), std::invalid_argument);
}

}  // namespace
