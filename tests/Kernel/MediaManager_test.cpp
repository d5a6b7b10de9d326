/*
 * Plays sounds through the media manager from archives that the tests write themselves. A table
 * row ties an owner and an event to one or two sounds; MediaSession loads the table and turns
 * names into ids, and a successful Play shows up as channels in the session's sound manager, which
 * the tests then inspect. The table has to be loaded before anything can play, which the GameTable
 * fixture does for the tests that start from the standard rows. Failure cases cover broken tables,
 * missing records and deleted sound files.
 */
#include "Kernel/ZR_MediaManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "FatalMessage.h"
#include "SoundSession.h"
#include "formats/SoundTableWriter.h"
#include "formats/TextureWriter.h"

namespace {

using formats::ArchiveWriter;
using formats::SoundTableRow;

// Event ids are built from this group index and the entry's place in the group, so GameArchive
// must put the event group at exactly this index.
constexpr std::uint16_t kGameEvents = 77;

// The game's layout: sounds, music, the owner keys, and the sound events in group 77, with
// the table written by the test.
ArchiveWriter GameArchive(const std::vector<std::uint8_t>& table, bool looseTable = false) {
  ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Click.ogg", ToneOgg(100));
  writer.Entry("Snd_Loop.ogg", ToneOgg(400));
  writer.Entry("Snd_Hit.ogg", ToneOgg(200));
  // Kept as a file of its own under SRC_Resource instead of inside the archive, so that a test can
  // delete it after the session is open.
  writer.Loose("Snd_Gone.ogg", ToneOgg(100));
  writer.Group("Music", 14);
  writer.Entry("Mus_Theme.mid", {'M', 'T', 'h', 'd'});
  writer.Group("Levels", 12);
  writer.Entry("Lvl_Egypt_01.lvl", {});
  writer.Entry("Lvl_MainInterface.lvl", {});
  writer.Group("Data", 1, "Data");
  if (looseTable) {
    writer.Loose("SoundStates.dat", table);
  } else {
    writer.Entry("SoundStates.dat", table);
  }
  // Four groups are written by now, so 77 - 4 = 73 fillers follow and GameEvents gets index 77.
  writer.Filler(kGameEvents - writer.groups().size());
  writer.Group("GameEvents", 0);
  // The order fixes the event ids: S_Ev_Click is entry 0 and S_Ev_Loop entry 2, which tests below
  // compare against.
  for (const char* name : {"S_Ev_Click", "S_Ev_Hit", "S_Ev_Loop", "S_Ev_Music", "S_Ev_Gone"}) writer.Entry(name, {});
  return writer;
}

std::vector<std::uint8_t> TextTable(const std::vector<SoundTableRow>& rows) {
  return formats::SoundTableTextBytes(rows);
}

// The rows most tests play from.
std::vector<SoundTableRow> GameRows() {
  // Columns: owner, event, first sound with its flags and volume, second sound ("-" for none) with
  // its flags and volume, priority, instance limit. The first two rows share owner and event on
  // purpose, to show which of them wins.
  return {
      {"Lvl_Egypt_01.lvl", "S_Ev_Click", "Snd_Click.ogg", "0", "-300", "-", "0", "0", "5", "2"},
      {"Lvl_Egypt_01.lvl", "S_Ev_Click", "Snd_Hit.ogg", "0", "0", "-", "0", "0", "5", "2"},
      {"Lvl_Egypt_01.lvl", "S_Ev_Loop", "Snd_Loop.ogg", "0xF", "-100", "Snd_Hit.ogg", "0x5", "-200", "10", "1"},
      {"Lvl_Egypt_01.lvl", "S_Ev_Music", "Mus_Theme.mid", "1", "0", "Snd_Hit.ogg", "0", "0", "5", "1"},
      {"Lvl_MainInterface.lvl", "S_Ev_Gone", "Snd_Gone.ogg", "0", "0", "-", "0", "0", "5", "1"},
  };
}

struct MediaSession : SoundSession {
  explicit MediaSession(const ArchiveWriter& writer) : SoundSession(writer) {}
  HRESULT Load() { return media->LoadStates(Id("SoundStates.dat")); }
  // The channel variable works both ways: a channel it already holds is stopped, and the number of
  // the newly started one is written back.
  bool Play(const char* owner, const char* event, CZR_SoundOwner* object = nullptr, std::int32_t* channel = nullptr) {
    return media->Play(Id(owner), Id(event), object, channel);
  }
};

// The game's table, loaded.
struct GameTable : ::testing::Test {
  // A failed assertion here keeps the test body from running against an empty table.
  void SetUp() override { ASSERT_EQ(session.Load(), S_OK); }
  MediaSession session{GameArchive(TextTable(GameRows()))};
};

TEST(MediaManager, BothFormsLoadTheSameRecords) {
  // Copies of the records, kept out here because the text session is gone before the binary one
  // opens.
  std::vector<SoundState> states;
  {
    MediaSession text(GameArchive(TextTable(GameRows())));
    ASSERT_EQ(text.Load(), S_OK);
    ASSERT_EQ(text.media->StateCount(), 5);
    const SoundState& loop = text.media->State(2);
    EXPECT_EQ(loop.ownerId, text.Id("Lvl_Egypt_01.lvl"));
    EXPECT_EQ(loop.eventId, MakeResourceID(kGameEvents, 2));
    EXPECT_EQ(loop.sound1Id, text.Id("Snd_Loop.ogg"));
    EXPECT_EQ(loop.sound2Id, text.Id("Snd_Hit.ogg"));
    // The flags of sound 1 (0xF) fill the low word and those of sound 2 (0x5) the high word: 0x5
    // << 16 | 0xF = 0x5000F.
    EXPECT_EQ(loop.flags, 0x5000Fu);
    for (int index = 0; index < text.media->StateCount(); ++index) states.push_back(text.media->State(index));
  }
  // The records hold resolved ids, so the binary table fits only an archive with the same layout
  // as the one they were read from.
  MediaSession binary(GameArchive(formats::SoundTableBinaryBytes(states)));
  ASSERT_EQ(binary.Load(), S_OK);
  ASSERT_EQ(binary.media->StateCount(), 5);
  for (int index = 0; index < 5; ++index) {
    EXPECT_EQ(std::memcmp(&binary.media->State(index), &states[index], sizeof(SoundState)), 0) << index;
  }
}

TEST(MediaManager, AMissingOrUnreadableTableGivesASilentGame) {
  // In turn: bytes that are no table, an entry of length zero, and a loose table whose file is
  // deleted before loading.
  const struct {
    std::vector<std::uint8_t> table;
    bool loose;
    bool removeLoose;
  } cases[] = {{{'X', 'M', 'L', '\r', '\n'}, false, false}, {{}, false, false}, {TextTable(GameRows()), true, true}};
  for (const auto& c : cases) {
    MediaSession session(GameArchive(c.table, c.loose));
    if (c.removeLoose) std::filesystem::remove(session.archive.scratch.path() / "SRC_Resource" / "Data" / "SoundStates.dat");
    // A record put in beforehand shows that a failed load empties the table instead of keeping
    // what was there.
    session.media->AddState({});
    EXPECT_EQ(session.Load(), static_cast<HRESULT>(0x80004005u));
    EXPECT_EQ(session.media->StateCount(), 0);
    EXPECT_FALSE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Click"));
  }
  MediaSession session(GameArchive(TextTable(GameRows())));
  EXPECT_EQ(session.media->LoadStates(kNoResource), static_cast<HRESULT>(0x80004005u));
  EXPECT_EQ(session.media->StateCount(), 0);
  // The id is valid in the other session, but this manager's frame was set up with nothing to read
  // it from.
  CZR_GameMainFrame empty;
  CZR_MediaManager alone(&empty);
  EXPECT_EQ(alone.LoadStates(session.Id("SoundStates.dat")), static_cast<HRESULT>(0x80004005u));
}

// The text form ends with its entry: lines in the archive's next entry are not the table's.
TEST(MediaManager, TheTextFormEndsWithItsEntry) {
  ArchiveWriter writer = GameArchive(TextTable({GameRows()[0]}));
  writer.Group("After", 1);
  // A well-formed row: if the reader ran past the end of the table, the count would be 2 and
  // S_Ev_Hit would play.
  const std::string next = "Lvl_Egypt_01.lvl S_Ev_Hit Snd_Hit.ogg 0 0 - 0 0 5 1\r\n";
  writer.Entry("Next.txt", {next.begin(), next.end()});
  MediaSession session(writer);
  ASSERT_EQ(session.Load(), S_OK);
  EXPECT_EQ(session.media->StateCount(), 1);
  EXPECT_FALSE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Hit"));
}

TEST_F(GameTable, TheFirstRecordOfAPairPlays) {
  std::int32_t channel = -1;
  ASSERT_TRUE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Click", nullptr, &channel));
  const SoundChannel& played = session.manager->Channel(channel);
  // Rows 0 and 1 both match the pair; the lower index wins, so Snd_Click.ogg plays and Snd_Hit.ogg
  // does not.
  EXPECT_EQ(played.soundId, session.Id("Snd_Click.ogg"));
  EXPECT_EQ(played.volume, -300);
  EXPECT_EQ(played.priority, 5);
  EXPECT_EQ(played.instanceLimit, 2);
  EXPECT_EQ(played.eventKey, MakeResourceID(kGameEvents, 0));
  EXPECT_FALSE(played.attached);
  EXPECT_EQ(session.media->FindState(session.Id("Lvl_Egypt_01.lvl"), session.Id("S_Ev_Click")), 0);
  // The event alone is not enough: under this owner no row names S_Ev_Click.
  EXPECT_FALSE(session.Play("Lvl_MainInterface.lvl", "S_Ev_Click"));
}

// A channel the caller's variable holds is given up before the table is consulted.
TEST_F(GameTable, TheCallersChannelStopsFirstEvenWithoutARecord) {
  std::int32_t channel = -1;
  ASSERT_TRUE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Click", nullptr, &channel));
  session.manager->Update();
  // Taken now, because the refused request below sets channel to -1 and the way back to the sound
  // is lost.
  CZR_Sound* sound = session.manager->Channel(channel).sound;
  EXPECT_FALSE(session.Play("Lvl_MainInterface.lvl", "S_Ev_Click", nullptr, &channel));
  EXPECT_EQ(channel, -1);
  EXPECT_FALSE(IsPlaying(sound));
  // A number that this test never got from Play; the variable is still reset to -1, and a null
  // pointer is accepted as well.
  channel = 40;
  session.media->StopChannel(&channel);
  EXPECT_EQ(channel, -1);
  session.media->StopChannel(nullptr);
}

// Flags 0xF: sound 1 loops, follows its owner in 3D, is protected and stops with it; the high
// word 0x5: sound 2 loops (and so is protected) and follows. The variable and the owner end
// with sound 2's channel.
TEST_F(GameTable, FlagsShapeBothSoundsOfARecord) {
  TestOwner owner;
  std::int32_t channel = -1;
  ASSERT_TRUE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Loop", &owner, &channel));
  // The sounds start in record order, so sound 1 takes channel 0 and sound 2 channel 1; the later
  // one is what the caller and the owner are left with.
  const SoundChannel& first = session.manager->Channel(0);
  const SoundChannel& second = session.manager->Channel(1);
  EXPECT_EQ(channel, 1);
  EXPECT_EQ(owner.channel, 1);
  for (const SoundChannel* c : {&first, &second}) {
    EXPECT_TRUE(c->looping);
    EXPECT_TRUE(c->follow);
    EXPECT_TRUE(c->isProtected);
    EXPECT_TRUE(c->attached);
    // Asked of both channels, although the high word 0x5 by itself requests only looping and
    // following for sound 2.
    EXPECT_TRUE(c->stopWithOwner);
    EXPECT_EQ(c->ownerId, owner.templateId);
    EXPECT_NE(c->sound->Buffer3D(), nullptr);
  }
  EXPECT_EQ(first.volume, -100);
  EXPECT_EQ(second.volume, -200);
  EXPECT_EQ(second.soundId, session.Id("Snd_Hit.ogg"));
}

// Without a music manager a music entry starts nothing; the record's sound still plays and
// answers.
TEST_F(GameTable, AMusicAndSoundRecordAnswersWithTheSound) {
  std::int32_t channel = -1;
  EXPECT_TRUE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Music", nullptr, &channel));
  // The record's first sound is the music entry, so the channel handed back belongs to its second
  // sound.
  EXPECT_EQ(session.manager->Channel(channel).soundId, session.Id("Snd_Hit.ogg"));
  // A second while the first still sounds is refused by the instance limit of 1, and the
  // record answers false.
  EXPECT_FALSE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Music"));
  // Emptied first, since the loaded record of the same pair would otherwise be found before the
  // new one.
  session.media->Clear();
  session.media->AddState({session.Id("Lvl_Egypt_01.lvl"), session.Id("S_Ev_Music"), session.Id("Mus_Theme.mid"),
                           kNoResource, 1, 0, 0, 5, 0});
  // With music as its only entry the record has no sound that could be refused, and the answer is
  // true although nothing starts.
  EXPECT_TRUE(session.Play("Lvl_Egypt_01.lvl", "S_Ev_Music"));
}

TEST(MediaManager, PreloadMakesEveryFirstSoundsBuffers) {
  // Row 1 is left out because it has Snd_Hit.ogg as first sound; here that file is only ever a
  // second sound, so preloading must not touch it.
  MediaSession session(GameArchive(TextTable({GameRows()[0], GameRows()[2], GameRows()[3]})));
  ASSERT_EQ(session.Load(), S_OK);
  session.media->Preload();
  const CZR_NameServer& names = session.archive.names;
  const SoundSlot& click = session.Server().Slot(names.IdToIndex(session.Id("Snd_Click.ogg")));
  ASSERT_NE(click.sound, nullptr);
  // The click row has flags 0 and gets no 3D buffer; the loop row's 0xF makes its sound follow an
  // owner, which needs one.
  EXPECT_EQ(click.sound->Buffer3D(), nullptr);
  // For an instance limit of 2 the chain is three slots long: the sound's own slot and two more
  // behind it.
  ASSERT_NE(click.next, nullptr);
  ASSERT_NE(click.next->next, nullptr);
  EXPECT_EQ(click.next->next->next, nullptr);
  const SoundSlot& loop = session.Server().Slot(names.IdToIndex(session.Id("Snd_Loop.ogg")));
  ASSERT_NE(loop.sound, nullptr);
  EXPECT_NE(loop.sound->Buffer3D(), nullptr);
  EXPECT_EQ(session.Server().Slot(names.IdToIndex(session.Id("Snd_Hit.ogg"))).sound, nullptr);
}

TEST_F(GameTable, PreloadingASoundWithoutItsFileIsFatal) {
  // The table is already loaded by the fixture, so the missing file is first noticed when Preload
  // tries to make its buffers.
  std::filesystem::remove(session.archive.scratch.path() / "SRC_Resource" / "Snd" / "Snd_Gone.ogg");
  EXPECT_THAT(FatalMessage([&] { session.media->Preload(); }), testing::HasSubstr("Snd_Gone.ogg"));
  // A play request only reports that the sound did not start.
  EXPECT_FALSE(session.Play("Lvl_MainInterface.lvl", "S_Ev_Gone"));
}

}  // namespace
