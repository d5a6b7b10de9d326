/*
 * Feeds sound tables in their text and binary forms to the reader and checks the records that come
 * out. Text bodies get their header from the fixture and have their names looked up in a small
 * name server, whereas binary records already carry IDs and need none. The two forms also differ
 * in filtering: the text tests keep a priority of 11, which the binary test expects to be dropped.
 */
#include "Kernel/ZR_SoundTable.h"

#include <gtest/gtest.h>

#include <string>

#include "Kernel/ZR_NameServer.h"
#include "formats/SoundTableWriter.h"

namespace {

// Names as the archive's directory would hold them: group 0 sounds, group 1 events.
class SoundTableTest : public ::testing::Test {
 protected:
  // The order of these calls fixes the IDs declared below: group number first, then the entry's
  // place in its group. The name of 63 letters is exactly as long as a token may be.
  void SetUp() override {
    names.AddGroup("Sounds", "", "");
    names.AddEntry("Snd_Click.ogg", 0, 0, 0);
    names.AddEntry("Snd With Blanks.ogg", 0, 0, 0);
    names.AddEntry(std::string(63, 'n').c_str(), 0, 0, 0);
    names.AddGroup("Events", "", "");
    names.AddEntry("S_Ev_Click", 1, 0, 0);
    names.AddEntry("Lvl_Egypt_01.lvl", 1, 0, 0);
    names.BuildIndex();
  }

  // The body holds records only. If the table is refused, the failure is recorded and an empty
  // list returned, so the calling test runs on.
  std::vector<SoundState> Text(const std::string& body) {
    const std::string all = sound_table::kTextHeader + body;
    std::optional<std::vector<SoundState>> states = ReadSoundTable({all.begin(), all.end()}, &names);
    EXPECT_TRUE(states);
    return states.value_or(std::vector<SoundState>{});
  }

  CZR_NameServer names;
  const ResourceID click = MakeResourceID(0, 0);
  const ResourceID blanks = MakeResourceID(0, 1);
  const ResourceID longName = MakeResourceID(0, 2);
  const ResourceID event = MakeResourceID(1, 0);
  const ResourceID level = MakeResourceID(1, 1);
};

// Reading stops at the first character that does not fit, so 12ab gives 12 and -0x5 gives 0, from
// the digit before the x. Only a lower-case 0x at the very start opens a hex number, though its
// digits may be of either case. Larger values wrap: 4294967297 is 2^32 + 1 and gives 1.
TEST(SoundTableNumber, ReadsDecimalAndLowerCaseHexModulo32Bits) {
  const struct {
    const char* text;
    std::uint32_t value;
  } cases[] = {{"", 0},           {"17", 17},          {"-1", 0xFFFFFFFFu}, {"+4", 4},
               {"0x1F", 31},      {"0x1f", 31},        {"0X1F", 0},         {"0x", 0},
               {"12ab", 12},      {"4294967297", 1},   {"0x123456789", 0x23456789u},
               {"-0x5", 0},       {"abc", 0},          {"--3", 0}};
  for (const auto& c : cases) EXPECT_EQ(ReadSoundTableNumber(c.text), c.value) << c.text;
}

TEST_F(SoundTableTest, TextLinesBecomeRecordsWithNamesTurnedIntoIds) {
  const std::vector<SoundState> states = Text(
      "Lvl_Egypt_01.lvl S_Ev_Click Snd_Click.ogg 0x5 -300 \"Snd With Blanks.ogg\"   0x4 -100 11 3\r\n"
      "Lvl_Egypt_01.lvl   S_Ev_Click Missing.ogg 1 2 - 0x10001 0 -1 99\n"
      "Lvl_Egypt_01.lvl S_Ev_Click\r\n");
  ASSERT_EQ(states.size(), 3u);
  const SoundState& first = states[0];
  EXPECT_EQ(first.ownerId, level);
  EXPECT_EQ(first.eventId, event);
  EXPECT_EQ(first.sound1Id, click);
  EXPECT_EQ(first.sound2Id, blanks);
  // The two flag columns share one word, the second in the upper half: 0x5 + (0x4 << 16) =
  // 0x40005.
  EXPECT_EQ(first.flags, 0x40005u);
  EXPECT_EQ(first.volume1, -300);
  EXPECT_EQ(first.volume2, -100);
  EXPECT_EQ(first.priority, 11);
  EXPECT_EQ(first.copies, 3);
  const SoundState& second = states[1];
  // An unknown name and a lone dash both end as no resource; neither rejects the record.
  EXPECT_EQ(second.sound1Id, kNoResource);
  EXPECT_EQ(second.sound2Id, kNoResource);
  // Only the low 16 bits of the second column survive the shift: 0x10001 << 16 leaves 0x10000, and
  // the first column adds 1.
  EXPECT_EQ(second.flags, 0x00010001u);
  // A text priority is kept as an unsigned 16-bit value, so -1 becomes 65535.
  EXPECT_EQ(second.priority, 65535);
  EXPECT_EQ(second.copies, sound_table::kMaxCopies);
  // Columns missing at the end of a line read as zero or as no resource.
  const SoundState& third = states[2];
  EXPECT_EQ(third.sound1Id, kNoResource);
  EXPECT_EQ(third.flags, 0u);
  EXPECT_EQ(third.volume1, 0);
  EXPECT_EQ(third.copies, 0);
}

TEST_F(SoundTableTest, TheFirstEmptyLineEndsTheText) {
  EXPECT_EQ(Text("Lvl_Egypt_01.lvl S_Ev_Click\n\nLvl_Egypt_01.lvl S_Ev_Click\n").size(), 1u);
  // A line of a lone carriage return is not empty: it reads as a record of nothing.
  const std::vector<SoundState> states = Text("S_Ev_Click\r\n\r\nS_Ev_Click\r\n");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1].ownerId, kNoResource);
  EXPECT_EQ(states[1].eventId, kNoResource);
  EXPECT_TRUE(Text("").empty());
  EXPECT_TRUE(Text("\n").empty());
  // The last line needs no line end to count.
  EXPECT_EQ(Text("S_Ev_Click").size(), 1u);
}

// Lines are cut after 511 characters and tokens after 63, so a longer name reads as its
// first 63 characters.
TEST_F(SoundTableTest, LongLinesAndTokensAreCut) {
  const std::string name(63, 'n');
  std::vector<SoundState> states = Text(name + "xyz S_Ev_Click " + name + " 1\r\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].ownerId, longName);
  // Finding the sound in its own column shows that the cut letters xyz were skipped and did not
  // become a token of their own.
  EXPECT_EQ(states[0].sound1Id, longName);
  // The text before the padding is 47 characters and 552 blanks follow, which puts the 7 at
  // character 600, beyond the cut.
  const std::string padded = "S_Ev_Click S_Ev_Click Snd_Click.ogg 0 0 - 0 0 5" + std::string(600 - 48, ' ') + "7";
  states = Text(padded + "\r\nS_Ev_Click\r\n");
  // Two records, not three: the rest of the overlong line is thrown away and not read as a line.
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].priority, 5);
  EXPECT_EQ(states[0].copies, 0);
}

TEST_F(SoundTableTest, BinaryRecordsArePriorityFilteredAndCapped) {
  // The priorities are 10, 11, -7 and 0; only 11 is over the limit, so three records remain in
  // their order. Copies are capped from above only, which lets -1 through.
  const std::vector<SoundState> written = {
      {level, event, click, -1, 0x5, -300, 0, 10, 2},   {level, event, click, -1, 0, 0, 0, 11, 2},
      {level, event, blanks, -1, 0, 0, 0, -7, 1000},    {level, event, blanks, click, 0x10000, 0, 0, 0, -1},
  };
  std::vector<std::uint8_t> bytes = formats::SoundTableBinaryBytes(written);
  // The 35 extra bytes do not fill another record and are ignored.
  bytes.resize(bytes.size() + 35, 0xAB);
  std::optional<std::vector<SoundState>> states = ReadSoundTable(bytes, nullptr);
  ASSERT_TRUE(states);
  ASSERT_EQ(states->size(), 3u);
  EXPECT_EQ((*states)[0].priority, 10);
  EXPECT_EQ((*states)[0].flags, 0x5u);
  EXPECT_EQ((*states)[1].priority, -7);
  EXPECT_EQ((*states)[1].copies, sound_table::kMaxCopies);
  EXPECT_EQ((*states)[2].sound2Id, click);
  EXPECT_EQ((*states)[2].copies, -1);
}

TEST_F(SoundTableTest, OnlyTheTwoHeadersAreRead) {
  // The header must match to the byte, so lower case, a swapped or missing carriage return and a
  // header cut short are all refused.
  for (const std::string bytes : {"", "TXT\r", "TXT\n\r", "txt\r\nS_Ev_Click", "BIN\n\n"}) {
    EXPECT_FALSE(ReadSoundTable({bytes.begin(), bytes.end()}, &names)) << bytes;
  }
  const std::string text = "TXT\r\nS_Ev_Click\r\n";
  // Text cannot be read without a name server to turn names into IDs.
  EXPECT_FALSE(ReadSoundTable({text.begin(), text.end()}, nullptr));
  const std::string binary = "BIN\r\n";
  // A bare header is a valid table without records, which is different from a refused one.
  EXPECT_TRUE(ReadSoundTable({binary.begin(), binary.end()}, nullptr));
}

}  // namespace
