// Standard MIDI files (format 1, one track per voice after the tempo track) from a score:
// the music the game loads from its music folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

inline constexpr int kMidiTicksPerBeat = 480;

struct ScoreNote {
  std::vector<int> keys;  // MIDI key numbers sounding together; none for a rest
  double beats = 1.0;
};

struct ScoreVoice {
  int program = 0;    // General MIDI instrument, 0 .. 127
  int velocity = 90;  // 1 .. 127
  std::vector<ScoreNote> notes;
};

struct Score {
  int tempo = 120;  // beats per minute
  std::vector<ScoreVoice> voices;
};

// The score's text, a line each:
//   tempo BPM
//   voice PROGRAM [VELOCITY]      starts the next voice (at most 15)
//   NOTE/BEATS ...                notes of the current voice, one after another
// where NOTE is a name and octave (C4 is middle C; # sharp, b flat), several joined by +
// for a chord, or r for a rest; BEATS may be a fraction such as 0.5. # starts a comment
// when it begins a word. Throws std::invalid_argument naming the line and what is wrong.
Score ParseScore(const std::string& text);

std::vector<std::uint8_t> MidiBytes(const Score& score);

}  // namespace formats
