/*
 * Checks the two steps that turn a text score into a MIDI file: ParseScore builds the voices and
 * their notes, and MidiBytes writes them out. One short score is followed through both steps,
 * first as parsed keys and then as the exact bytes of the file. Malformed scores must stop in
 * ParseScore with an invalid_argument that names the line of the score.
 */
#include "formats/MidiWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using formats::MidiBytes;
using formats::ParseScore;

TEST(MidiWriter, AScoreBecomesATempoTrackAndATrackPerVoice) {
  const formats::Score score = ParseScore("# a comment\ntempo 120\nvoice 68 100\nC4/1 r/0.5 Eb4+G4/0.5 # end\n");
  ASSERT_EQ(score.voices.size(), 1u);
  ASSERT_EQ(score.voices[0].notes.size(), 3u);
  // Middle C, C4, is key 60, so Eb4 and G4 are 63 and 67. A rest stays in the list as a note
  // without keys, which keeps its length.
  EXPECT_EQ(score.voices[0].notes[0].keys, std::vector<int>{60});
  EXPECT_TRUE(score.voices[0].notes[1].keys.empty());
  EXPECT_EQ(score.voices[0].notes[2].keys, (std::vector<int>{63, 67}));

  const std::vector<std::uint8_t> bytes = MidiBytes(score);
  // Times count 480 ticks a beat (0x01E0) and are written seven bits a byte: 0x83 0x60 is 3 * 128
  // + 96 = 480, and 0x81 0x70 is 128 + 112 = 240. The fourth byte of each length field must equal
  // the bytes that follow it, 11 and 34.
  const std::vector<std::uint8_t> expected = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0,
      // 500000 microseconds a beat
      'M', 'T', 'r', 'k', 0, 0, 0, 11, 0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x2F, 0,
      'M', 'T', 'r', 'k', 0, 0, 0, 34, 0, 0xC0, 68,
      0, 0x90, 60, 100,            // C4 on the first beat
      0x83, 0x60, 0x80, 60, 0,     // off after 480 ticks
      0x81, 0x70, 0x90, 63, 100,   // the chord after the half-beat rest
      0, 0x90, 67, 100,
      0x81, 0x70, 0x80, 63, 0,
      0, 0x80, 67, 0,
      0, 0xFF, 0x2F, 0};
  EXPECT_EQ(bytes, expected);
}

TEST(MidiWriter, BadScoresAreRefusedWithTheirLine) {
  const struct {
    const char* score;
    const char* error;
  } cases[] = {
      {"tempo 120\n", "score line 1: a score needs a voice"},
      {"C4/1\n", "score line 1: notes before the first voice"},
      {"voice 0\nH4/1\n", "score line 2: not a note: H4"},
      {"voice 0\nC4\n", "score line 2: expected NOTE/BEATS: C4"},
      {"voice 0\nC4/0\n", "score line 2: not a length: C4/0"},
      {"voice 0\nC4/x\n", "score line 2: not a length: C4/x"},
      {"voice 128\n", "score line 1: 128 is not a number from 0 to 127"},
      {"voice 0\nA9/1\n", "score line 2: a note out of range: A9"},
      {"tempo fast\nvoice 0\n", "score line 1: not a number: fast"},
  };
  // The whole message is compared here. A9, for one, would be key 129, above MIDI's highest key of
  // 127.
  for (const auto& c : cases) {
    try {
      ParseScore(c.score);
      ADD_FAILURE() << c.score;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.score;
    }
  }
  std::string sixteen;
  for (int v = 0; v < 16; ++v) sixteen += "voice 0\n";
  EXPECT_THROW(ParseScore(sixteen), std::invalid_argument);
}

}  // namespace
