// Sounds made from short descriptions, for the demo data and the tests: parts played one
// after another, each a tone, a sweep, a noise burst or a silence, each shaped by an
// envelope and a gain. Written as words:
//   tone HZ MS | sweep FROM_HZ TO_HZ MS | noise MS | silence MS
// each part optionally followed by
//   envelope ATTACK_MS DECAY_MS SUSTAIN RELEASE_MS   (SUSTAIN 0 .. 1)
//   gain G                                           (0 .. 1)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

inline constexpr int kSynthesisRate = 22050;
// The longest sound a description may make, all parts together.
inline constexpr float kMaxSoundMs = 60000.0f;

struct Envelope {
  float attackMs = 0.0f;   // rises from silence to full
  float decayMs = 0.0f;    // then falls to the sustain level
  float sustain = 1.0f;
  float releaseMs = 0.0f;  // falls to silence over the part's last milliseconds
};

struct SoundPart {
  enum class Kind { kTone, kSweep, kNoise, kSilence };
  Kind kind = Kind::kTone;
  float fromHz = 0.0f;
  float toHz = 0.0f;
  float ms = 0.0f;
  Envelope envelope;
  float gain = 1.0f;
};

// The parts of the words; throws std::invalid_argument naming what is wrong.
std::vector<SoundPart> ParseSoundDescription(const std::vector<std::string>& words);

// Mono samples at kSynthesisRate. Noise is the same every time.
std::vector<int16_t> SynthesiseSound(const std::vector<SoundPart>& parts);

}  // namespace formats
