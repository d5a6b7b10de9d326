/*
 * Turns score text into a MIDI file in two steps: ParseScore reads lines into voices of notes, and
 * MidiBytes writes a header, a tempo track and a track for each voice. Notes carry only lengths,
 * so VoiceTrack adds them up into ticks and sorts the starts and releases before it writes the
 * gaps between them. MidiBytes relies on the ranges that ParseScore enforces for tempo, program,
 * velocity, keys and the number of voices.
 */
#include "formats/MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace formats {
namespace {

constexpr int kMaxVoices = 15;  // channel 9 is the drum kit; voices take the others

// Never returns, so the code after a failed check may take the condition as met.
void Fail(int line, const std::string& reason) {
  throw std::invalid_argument("score line " + std::to_string(line) + ": " + reason);
}

int Integer(const std::string& word, int low, int high, int line) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (const std::exception&) {
    Fail(line, "not a number: " + word);
  }
  // stoi stops at the first character it cannot use: "12x" gives 12 with used at 2, and fails
  // here.
  if (used != word.size() || value < low || value > high) {
    Fail(line, word + " is not a number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

// The octave adds twelve keys for each step above -1. C4 is 0 + 5 * 12 = 60, and Bb3 is 11 - 1 + 4
// * 12 = 58.
int Key(const std::string& name, int line) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') Fail(line, "not a note: " + name);
  int key = kSteps[name[0] - 'A'];
  size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) key += name[at++] == '#' ? 1 : -1;
  const int octave = Integer(name.substr(at), -1, 9, line);
  key += (octave + 1) * 12;
  // A valid octave can still leave the range: G#9 comes to 128 and Cb-1 to -1.
  if (key < 0 || key > 127) Fail(line, "a note out of range: " + name);
  return key;
}

ScoreNote Note(const std::string& word, int line) {
  const size_t slash = word.find('/');
  if (slash == std::string::npos) Fail(line, "expected NOTE/BEATS: " + word);
  ScoreNote note;
  const std::string beats = word.substr(slash + 1);
  size_t used = 0;
  try {
    note.beats = std::stod(beats, &used);
  } catch (const std::exception&) {
    Fail(line, "not a length: " + word);
  }
  // Written as !(beats > 0) so that NaN, which stod accepts, fails too.
  if (used != beats.size() || !(note.beats > 0.0) || note.beats > 64.0) Fail(line, "not a length: " + word);
  const std::string keys = word.substr(0, slash);
  // A rest has no keys, but its beats still move the voice on.
  if (keys == "r") return note;
  std::istringstream chord(keys);
  for (std::string name; std::getline(chord, name, '+');) note.keys.push_back(Key(name, line));
  return note;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Seven bits a byte, the highest group first, with the top bit set on all but the last. The groups
// are collected from the low end and written backwards: 480 becomes 83 60. The do loop gives zero
// its one byte.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Five groups of seven bits hold any 32-bit value.
  std::uint8_t bytes[5];
  int count = 0;
  do {
    bytes[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count > 1) out.push_back(bytes[--count] | 0x80);
  out.push_back(bytes[0]);
}

void PutChunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& body) {
  out.insert(out.end(), kind, kind + 4);
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

// One tempo event at tick 0, then the end of the track. A tempo of 120 gives 500000 microseconds a
// beat, stored as 07 A1 20; the slowest allowed, 20, gives 3000000, which still fits the three
// bytes.
std::vector<std::uint8_t> TempoTrack(int tempo) {
  const std::uint32_t microseconds = 60000000u / static_cast<std::uint32_t>(tempo);
  return {0x00, 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microseconds >> 16),
          static_cast<std::uint8_t>(microseconds >> 8), static_cast<std::uint8_t>(microseconds),
          0x00, 0xFF, 0x2F, 0x00};
}

std::vector<std::uint8_t> VoiceTrack(const ScoreVoice& voice, int channel) {
  // (tick, off before on, key, on): every note's release and its start, in time order.
  std::vector<std::tuple<std::uint32_t, int, int, bool>> events;
  double beat = 0.0;
  for (const ScoreNote& note : voice.notes) {
    // Rounds the running sum rather than each length, so that errors do not pile up: seven notes
    // of 0.142857 beats end at tick 480, where seven rounded lengths of 69 would reach 483.
    const auto on = static_cast<std::uint32_t>(std::lround(beat * kMidiTicksPerBeat));
    beat += note.beats;
    const auto off = static_cast<std::uint32_t>(std::lround(beat * kMidiTicksPerBeat));
    for (int key : note.keys) {
      events.emplace_back(on, 1, key, true);
      events.emplace_back(off, 0, key, false);
    }
  }
  // At the same tick releases go before starts; otherwise a repeated key would be started and then
  // silenced by the release of the note before it.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<std::uint8_t> body = {0x00, static_cast<std::uint8_t>(0xC0 | channel),
                                    static_cast<std::uint8_t>(voice.program)};
  std::uint32_t now = 0;
  for (const auto& [tick, order, key, on] : events) {
    // Events are in tick order, so this unsigned difference cannot wrap.
    PutVariable(body, tick - now);
    now = tick;
    body.push_back(static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel));
    body.push_back(static_cast<std::uint8_t>(key));
    body.push_back(static_cast<std::uint8_t>(on ? voice.velocity : 0));
  }
  // The track ends with the score's last beat, rests included, so a loop keeps the metre.
  const auto end = static_cast<std::uint32_t>(std::lround(beat * kMidiTicksPerBeat));
  PutVariable(body, end - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  return body;
}

}  // namespace

Score ParseScore(const std::string& text) {
  Score score;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream wordStream(line);
    std::vector<std::string> words;
    for (std::string word; wordStream >> word && word[0] != '#';) words.push_back(word);
    if (words.empty()) continue;
    // With another number of words, a tempo or voice line falls through to the notes and fails
    // there.
    if (words[0] == "tempo" && words.size() == 2) {
      // The file has one tempo for the whole score, so a later tempo line replaces an earlier one.
      score.tempo = Integer(words[1], 20, 300, number);
    } else if (words[0] == "voice" && (words.size() == 2 || words.size() == 3)) {
      if (score.voices.size() == kMaxVoices) Fail(number, "more than 15 voices");
      ScoreVoice& voice = score.voices.emplace_back();
      voice.program = Integer(words[1], 0, 127, number);
      if (words.size() == 3) voice.velocity = Integer(words[2], 1, 127, number);
    } else {
      if (score.voices.empty()) Fail(number, "notes before the first voice");
      for (const std::string& word : words) score.voices.back().notes.push_back(Note(word, number));
    }
  }
  if (score.voices.empty()) Fail(number, "a score needs a voice");
  return score;
}

std::vector<std::uint8_t> MidiBytes(const Score& score) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> header;
  const auto tracks = static_cast<std::uint16_t>(score.voices.size() + 1);
  header = {0x00, 0x01, static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks),
            static_cast<std::uint8_t>(kMidiTicksPerBeat >> 8), static_cast<std::uint8_t>(kMidiTicksPerBeat & 0xFF)};
  PutChunk(out, "MThd", header);
  PutChunk(out, "MTrk", TempoTrack(score.tempo));
  for (size_t v = 0; v < score.voices.size(); ++v) {
    // Steps over the drum channel: voice index 8 takes channel 8, index 9 takes 10, and index 14,
    // the last that ParseScore allows, takes 15.
    const int channel = v < 9 ? static_cast<int>(v) : static_cast<int>(v) + 1;
    PutChunk(out, "MTrk", VoiceTrack(score.voices[v], channel));
  }
  return out;
}

}  // namespace formats
