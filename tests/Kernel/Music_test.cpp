/*
 * Plays music from the request by resource ID down to the rendered sound: loading, starting with a
 * volume and a repeat count, stopping, resuming and failed loads. A MusicSession joins a small
 * archive, the sound stack, the music device and the manager with its player. The tests compare
 * the manager's state with that of the performance below it, since the two can differ: a piece
 * that has ended by itself still counts as started.
 */
#include "Kernel/ZR_MusicManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "SoundSession.h"
#include "formats/MidiWriter.h"
#include "formats/SoundTableWriter.h"

namespace {

using formats::ArchiveWriter;
using dmusic::DMUS_SEG_REPEAT_INFINITE;

constexpr ResourceID kFirstMusic = 0;  // the first entry of the first group

// A few notes on a piano, loud enough to hear at once and short enough to end soon.
std::vector<std::uint8_t> TinyMidi() {
  return formats::MidiBytes(formats::ParseScore("tempo 240\nvoice 0 120\nC5+E5+G5/0.5 G5/0.5\n"));
}

// Music in the first group, so that one piece has ID 0; a sound table with a music record.
ArchiveWriter MusicArchive() {
  ArchiveWriter writer;
  writer.Group("Music", CZR_MusicManager::kTypeKey);
  writer.Music("Mus_First.mid", TinyMidi());
  writer.Music("Mus_Second.mid", TinyMidi());
  // Fourteen bytes, as long as a MIDI header chunk, but beginning with RIFF where a MIDI file has
  // MThd.
  writer.Music("Mus_NotMidi.mid", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  writer.Entry("Mus_Missing.mid", {});
  // Leads back to the existing Mus_First.mid, so a failed load is due to the folder part of the
  // name and not to an absent file.
  writer.Entry("..\\MUSIC\\Mus_First.mid", {});
  writer.Group("Levels", 12);
  writer.Entry("Lvl_Egypt_01.lvl", {});
  writer.Group("Data", 1);
  // Ties the event S_Ev_Start of Lvl_Egypt_01.lvl to Mus_Second.mid at volume -700. The level and
  // the event are entries of this archive too, because the test looks up their IDs by name.
  writer.Entry("SoundStates.dat",
               formats::SoundTableTextBytes({{"Lvl_Egypt_01.lvl", "S_Ev_Start", "-", "0", "0", "Mus_Second.mid",
                                              "0x1", "-700", "5", "1"}}));
  writer.Group("Events", 0);
  writer.Entry("S_Ev_Start", {});
  return writer;
}

// The sound stack, then music as start-up makes it: the music device with the folder beside
// the program, the manager with its player, and a media manager that knows the manager.
struct MusicSession {
  // The sound stack comes first because frame() lives inside it. When music is disabled or the
  // interfaces can't be made, the rest is still built, and the manager then ends up without a
  // player.
  explicit MusicSession(const dsound::SimulatedFaults& faults = {})
      : sound(MusicArchive(), SoundSession::Device::kCreate, faults) {
    frame().m_pDirectMusic = &directMusic;
    if (GlobalMusicEnabled && directMusic.CreateAllInterfaces(sound.Screen().Device())) {
      directMusic.SetSearchDirectory((GlobalProgramDir + "\\RESOURCE\\MUSIC").c_str());
    }
    music = std::make_unique<CZR_MusicManager>(&frame());
    frame().m_pMusicManager = music.get();
    // Made only after the frame points to the music manager, so that it can be found there from
    // the start.
    sound.media = std::make_unique<CZR_MediaManager>(&frame());
    frame().m_pMediaManager = sound.media.get();
    music->CreatePlayer();
  }
  // Left to themselves, the members would go in reverse order, music before the media manager
  // inside sound. Resetting the media manager first keeps it from outliving the music manager it
  // knows.
  ~MusicSession() {
    sound.media.reset();
    music.reset();
  }

  CZR_GameMainFrame& frame() { return sound.archive.frame; }
  ResourceID Id(const char* name) const { return sound.Id(name); }
  dmusic::Performance& Performance() const { return *music->Player()->Performance(); }
  void Request(const char* name, std::int32_t volume, std::uint32_t repeats) {
    music->LoadMusic(Id(name));
    music->Start(volume, repeats);
  }
  // Renders the mix until the piece has played to its end; false when it never ends.
  bool PlayToTheEnd() {
    // Gives up after 400 rounds, at least two seconds of pauses, so that an endlessly repeated
    // piece yields false instead of hanging the test. A performance that isn't playing yields true
    // at once.
    for (int step = 0; step < 400 && Performance().IsPlaying(); ++step) {
      fixtures::LoopbackAudio::Render(2048);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !Performance().IsPlaying();
  }

  SoundSession sound;
  CZR_DirectMusic directMusic;
  std::unique_ptr<CZR_MusicManager> music;
};

TEST(Music, APieceWithIdZeroLoadsOnItsFirstRequest) {
  MusicSession session;
  ASSERT_EQ(session.Id("Mus_First.mid"), kFirstMusic);
  // Before the first load the current ID is kNoResource, not 0; otherwise a request for ID 0 would
  // look like the piece already loaded.
  EXPECT_EQ(session.music->CurrentId(), kNoResource);
  session.music->LoadMusic(kFirstMusic);
  EXPECT_TRUE(session.music->Player()->HasSegment());
  EXPECT_EQ(session.music->CurrentId(), kFirstMusic);
}

TEST(Music, TheSamePieceWhileStartedChangesNothingAndAfterStopStartsAgain) {
  MusicSession session;
  session.Request("Mus_First.mid", -500, DMUS_SEG_REPEAT_INFINITE);
  EXPECT_TRUE(session.music->Started());
  EXPECT_TRUE(session.Performance().IsPlaying());
  // The piece is already started, so the whole request is dropped, its new volume and repeat count
  // included.
  session.Request("Mus_First.mid", -100, 0);
  EXPECT_EQ(session.music->Volume(), -500);
  EXPECT_EQ(session.Performance().MasterVolume(), -500);

  session.music->Stop();
  EXPECT_FALSE(session.music->Started());
  EXPECT_FALSE(session.Performance().IsPlaying());
  session.Request("Mus_First.mid", -100, 0);
  EXPECT_TRUE(session.music->Started());
  EXPECT_TRUE(session.Performance().IsPlaying());
  EXPECT_EQ(session.Performance().MasterVolume(), -100);
}

TEST(Music, APiecePlayedOnceThatEndedIsNotReplayedUntilResumed) {
  MusicSession session;
  session.Request("Mus_First.mid", 0, 0);
  ASSERT_TRUE(session.PlayToTheEnd());
  // The piece has ended, but nobody called Stop, so it still counts as started and the same
  // request is ignored.
  session.Request("Mus_First.mid", 0, 0);
  EXPECT_TRUE(session.music->Started());
  EXPECT_FALSE(session.Performance().IsPlaying());
  // Activation resumes only a piece that is not started; after a stop it repeats for ever.
  session.music->Stop();
  session.music->Resume();
  ASSERT_TRUE(session.Performance().IsPlaying());
  // Had Resume kept the repeat count of 0 from the request, the piece would end here as it did
  // above.
  EXPECT_FALSE(session.PlayToTheEnd());
}

TEST(Music, TheMasterVolumeIsTheBaseVolumePlusTheOffset) {
  MusicSession session;
  GlobalMusicVolume = -10000;
  session.Request("Mus_First.mid", -300, DMUS_SEG_REPEAT_INFINITE);
  // Base -10000 plus the request's offset of -300 gives -10300. The performance goes on playing,
  // only too quietly to be heard.
  EXPECT_EQ(session.Performance().MasterVolume(), -10300);
  EXPECT_TRUE(session.Performance().IsPlaying());
  fixtures::LoopbackAudio::Render(1024);
  EXPECT_LT(fixtures::LoopbackAudio::Loudness(4096), 1.0);
  // SetVolume replaces the base and keeps the offset of the piece: 0 - 300 = -300.
  session.music->SetVolume(0);
  EXPECT_EQ(session.Performance().MasterVolume(), -300);
  session.music->SetVolume(-10000);
  EXPECT_EQ(session.Performance().MasterVolume(), -10300);
}

TEST(Music, ATinyPieceIsHeardAndSilentAfterStop) {
  MusicSession session;
  session.Request("Mus_First.mid", 0, DMUS_SEG_REPEAT_INFINITE);
  EXPECT_GT(fixtures::LoopbackAudio::Loudness(4096), 100.0);
  session.music->Stop();
  fixtures::LoopbackAudio::Render(1024);  // the mixer's short fade-out
  EXPECT_LT(fixtures::LoopbackAudio::Loudness(4096), 1.0);
}

TEST(Music, AMusicRecordOfTheSoundTableStartsItsPieceForEver) {
  MusicSession session;
  // The table has to be loaded before Play can find a record for the level and event.
  ASSERT_EQ(session.sound.media->LoadStates(session.Id("SoundStates.dat")), S_OK);
  EXPECT_TRUE(session.sound.media->Play(session.Id("Lvl_Egypt_01.lvl"), session.Id("S_Ev_Start"), nullptr, nullptr));
  EXPECT_EQ(session.music->CurrentId(), session.Id("Mus_Second.mid"));
  EXPECT_EQ(session.music->Volume(), -700);
  EXPECT_FALSE(session.PlayToTheEnd());
}

// A new loader replaces the one the player loaded from: later loads use the new one.
TEST(Music, LoadsGoOnAfterTheLoaderIsMadeAgain) {
  MusicSession session;
  session.music->LoadMusic(session.Id("Mus_First.mid"));
  ASSERT_TRUE(session.directMusic.CreateAllInterfaces(session.sound.Screen().Device()));
  // The search folder belongs to the loader, so the new one must be given it again before the next
  // load.
  session.directMusic.SetSearchDirectory((GlobalProgramDir + "\\RESOURCE\\MUSIC").c_str());
  session.music->LoadMusic(session.Id("Mus_Second.mid"));
  EXPECT_TRUE(session.music->Player()->HasSegment());
}

TEST(Music, AFileThatIsMissingOrNoMidiOrOutsideTheFolderIsLoggedAndLeavesNoSegment) {
  const struct {
    const char* name;
    const char* line;
  } cases[] = {{"Mus_Missing.mid", "DMUS_E_LOADER_FAILEDOPEN\nError load DirectMusic segment\n"},
               // A name with a folder part would reach beyond the music folder.
               {"..\\MUSIC\\Mus_First.mid", "DMUS_E_LOADER_FAILEDOPEN\nError load DirectMusic segment\n"},
               {"Mus_NotMidi.mid", "DMUS_E_LOADER_FORMATNOTSUPPORTED\nError load DirectMusic segment\n"}};
  for (const auto& c : cases) {
    MusicSession session;
    // A good piece plays first, so the checks also show that a failed load drops the old segment
    // and ends its sound.
    session.Request("Mus_First.mid", 0, DMUS_SEG_REPEAT_INFINITE);
    session.Request(c.name, 0, DMUS_SEG_REPEAT_INFINITE);
    EXPECT_FALSE(session.music->Player()->HasSegment()) << c.name;
    EXPECT_FALSE(session.Performance().IsPlaying()) << c.name;
    EXPECT_NE(session.sound.LogText().find(c.line), std::string::npos) << c.name;
  }
}

TEST(Music, WithoutASoundDeviceNothingPlaysAndNothingFails) {
  dsound::SimulatedFaults faults;
  faults.noDevice = true;
  MusicSession session(faults);
  EXPECT_EQ(session.music->Player(), nullptr);
  session.Request("Mus_First.mid", 0, 0);
  // The started flag follows the request even when there is no player to sound it, and Stop then
  // leaves the flag set.
  EXPECT_TRUE(session.music->Started());
  session.music->Stop();
  EXPECT_TRUE(session.music->Started());
}

}  // namespace
