/*
 * Parses a word list into sound parts and renders them to 16-bit samples. ParseSoundDescription
 * lets ReadPart consume words through one shared WordReader until none are left, and checks the
 * total length at the end. SynthesiseSound then appends the frames of the parts to one buffer in
 * order; oscillator phase and noise state start afresh in each part.
 */
#include "SoundSynthesis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace formats {
namespace {

// Full scale would clip once the encoder has rounded the waveform.
constexpr float kPeak = 0.8f * 32767.0f;
// 11025 Hz, the highest frequency that this sample rate can represent.
constexpr float kNyquist = kSynthesisRate / 2.0f;

// Keeps a reference, so the words must outlive the reader. Peek and Take do not check for the end;
// callers test AtEnd first, while Number makes that test itself.
class WordReader {
 public:
  explicit WordReader(const std::vector<std::string>& words) : m_words(words) {}

  bool AtEnd() const { return m_next == m_words.size(); }
  const std::string& Peek() const { return m_words[m_next]; }
  std::string Take() { return m_words[m_next++]; }

  // The next word as a finite number within [low, high].
  float Number(const char* what, float low, float high) {
    if (AtEnd()) throw std::invalid_argument(std::string("missing ") + what);
    const std::string& word = m_words[m_next++];
    float value = 0.0f;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "12ms" is caught by the end
    // pointer. It also accepts "inf" and "nan", and a NaN would slip through the range comparisons
    // below, hence isfinite.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
      throw std::invalid_argument(std::string(what) + " is not a number: " + word);
    }
    if (value < low || value > high) {
      throw std::invalid_argument(std::string(what) + " out of range: " + word);
    }
    return value;
  }

 private:
  const std::vector<std::string>& m_words;
  size_t m_next = 0;
};

SoundPart ReadPart(WordReader& words) {
  SoundPart part;
  const std::string kind = words.Take();
  if (kind == "tone") {
    part.kind = SoundPart::Kind::kTone;
    // Equal ends let Render treat a tone as a sweep that does not move.
    part.fromHz = part.toHz = words.Number("frequency", 1.0f, kNyquist);
  } else if (kind == "sweep") {
    part.kind = SoundPart::Kind::kSweep;
    part.fromHz = words.Number("start frequency", 1.0f, kNyquist);
    part.toHz = words.Number("end frequency", 1.0f, kNyquist);
  } else if (kind == "noise") {
    part.kind = SoundPart::Kind::kNoise;
  } else if (kind == "silence") {
    part.kind = SoundPart::Kind::kSilence;
  } else {
    throw std::invalid_argument("expected tone, sweep, noise or silence, not " + kind);
  }
  part.ms = words.Number("duration", 1.0f, kMaxSoundMs);
  // Options may come in either order and may repeat, the later one winning. The first other word
  // ends the part and is read as the next part's kind.
  while (!words.AtEnd() && (words.Peek() == "envelope" || words.Peek() == "gain")) {
    if (words.Take() == "gain") {
      part.gain = words.Number("gain", 0.0f, 1.0f);
      continue;
    }
    part.envelope.attackMs = words.Number("attack", 0.0f, kMaxSoundMs);
    part.envelope.decayMs = words.Number("decay", 0.0f, kMaxSoundMs);
    part.envelope.sustain = words.Number("sustain", 0.0f, 1.0f);
    part.envelope.releaseMs = words.Number("release", 0.0f, kMaxSoundMs);
  }
  return part;
}

// With attack 10, decay 20, sustain 0.5, release 30 and length 100, t = 5 gives 0.5, t = 20 gives
// 0.75 and t = 85 gives 0.5 * 15 / 30 = 0.25. An attack or decay of zero fails its comparison, so
// its division is not reached. The release multiplies the level, so it may overlap the other
// phases.
float EnvelopeAt(const Envelope& envelope, float t, float length) {
  float level = envelope.sustain;
  if (t < envelope.attackMs) {
    level = t / envelope.attackMs;
  } else if (t < envelope.attackMs + envelope.decayMs) {
    level = 1.0f - (1.0f - envelope.sustain) * (t - envelope.attackMs) / envelope.decayMs;
  }
  const float left = length - t;
  if (left < envelope.releaseMs) level *= left / envelope.releaseMs;
  return level;
}

// The classic 15-bit generator, seeded the same for every sound.
class Noise {
 public:
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32 by definition. Bits 16 to 30 give 0 to 32767, scaled
    // to -1..1; the first state, 2745024, yields 41 and so about -0.9975.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<float>((m_state >> 16) & 0x7FFF) / 16383.5f - 1.0f;
  }

 private:
  uint32_t m_state = 1;
};

void Render(const SoundPart& part, std::vector<int16_t>& out) {
  // Fractions of a frame are dropped: 1 ms is 22.05 frames and gives 22.
  const auto frames = static_cast<size_t>(part.ms * kSynthesisRate / 1000.0f);
  Noise noise;
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const float t = 1000.0f * static_cast<float>(i) / kSynthesisRate;
    float wave = 0.0f;
    switch (part.kind) {
      case SoundPart::Kind::kTone:
      case SoundPart::Kind::kSweep: {
        const double hz = part.fromHz + (part.toHz - part.fromHz) * (static_cast<double>(i) / frames);
        wave = static_cast<float>(std::sin(phase));
        // Adding up the phase step by step keeps the waveform continuous while the frequency
        // moves; sin(2 * pi * hz * t) with a changing hz would sweep at the wrong rate.
        phase += 2.0 * std::numbers::pi * hz / kSynthesisRate;
        break;
      }
      case SoundPart::Kind::kNoise: wave = noise.Next(); break;
      case SoundPart::Kind::kSilence: break;
    }
    const float level = wave * part.gain * EnvelopeAt(part.envelope, t, part.ms);
    // The clamp bounds the result to 26214 either way, which fits int16_t.
    out.push_back(static_cast<int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * kPeak)));
  }
}

}  // namespace

std::vector<SoundPart> ParseSoundDescription(const std::vector<std::string>& words) {
  WordReader reader(words);
  std::vector<SoundPart> parts;
  float total = 0.0f;
  while (!reader.AtEnd()) {
    parts.push_back(ReadPart(reader));
    total += parts.back().ms;
  }
  if (parts.empty()) throw std::invalid_argument("a sound needs at least one part");
  if (total > kMaxSoundMs) throw std::invalid_argument("the sound is longer than 60000 ms");
  return parts;
}

std::vector<int16_t> SynthesiseSound(const std::vector<SoundPart>& parts) {
  std::vector<int16_t> samples;
  for (const SoundPart& part : parts) Render(part, samples);
  return samples;
}

}  // namespace formats
