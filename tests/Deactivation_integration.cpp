// The frame's deactivation with the real sound manager on the loopback device: a looping
// sound never plays on behind another window, and plays again on activation unless the
// game menu holds it.
#include <gtest/gtest.h>

#include "FrameState.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "formats/MidiWriter.h"

namespace {

// One entry is enough: the tests look the sound up by this name through session.Id.
formats::ArchiveWriter OneLoop() {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Loop.ogg", ToneOgg(100));
  return writer;
}

// The frame state is global, so it is reset on both sides of each test; otherwise a value such as
// GlobalThumbnailTaken, set by one test, would reach the next. GoogleTest builds the fixture with
// its session before SetUp and destroys it after TearDown, so both resets run while the session
// exists.
class Deactivation : public ::testing::Test {
 protected:
  void SetUp() override { ResetFrameState(); }
  void TearDown() override { ResetFrameState(); }

  // The looping sound, started.
  CZR_Sound* StartLoop() {
    // Stays -1 when Play hands out no channel; the helper then returns null instead of indexing
    // with it.
    std::int32_t channel = -1;
    EXPECT_TRUE(session.manager->Play(session.Id("Snd_Loop.ogg"), nullptr, true, false, &channel, false, false,
                                      false, 0, 5, 1, -1));
    session.manager->Update();
    return channel < 0 ? nullptr : session.manager->Channel(channel).sound;
  }
  CZR_GameMainFrame& Frame() { return session.archive.frame; }

  SoundSession session{OneLoop()};
};

TEST_F(Deactivation, OutsidePlayTheLoopPausesAndPlaysAgainOnActivation) {
  CZR_Sound* loop = StartLoop();
  ASSERT_TRUE(IsPlaying(loop));
  Frame().m_nGameMode = 0;
  // The second round relies on the first having ended with the loop playing again, which its last
  // check confirms.
  for (const std::int32_t windowed : {1, 0}) {
    Frame().m_bWindowed = windowed;
    Frame().OnDeactivate();
    EXPECT_EQ(Frame().m_bPaused, 0) << "no menu opens outside play";
    EXPECT_FALSE(IsPlaying(loop)) << windowed;
    Frame().OnActivate();
    EXPECT_TRUE(IsPlaying(loop)) << windowed;
  }
}

// Two holds are told apart here: deactivation also sets m_bPaused, and that pause outlasts
// OnActivate. Only TogglePause, which ends it, lets the loop play again.
TEST_F(Deactivation, InPlayTheMenuItOpensHoldsTheLoopUntilTheGameResumes) {
  CZR_Sound* loop = StartLoop();
  Frame().m_nGameMode = 1;
  GlobalThumbnailTaken = 1;
  Frame().OnDeactivate();
  EXPECT_EQ(Frame().m_bPaused, 1);
  EXPECT_FALSE(IsPlaying(loop));
  Frame().OnActivate();
  EXPECT_FALSE(IsPlaying(loop)) << "the open menu keeps it paused";
  Frame().TogglePause();
  EXPECT_TRUE(IsPlaying(loop));
}

}  // namespace

// Music stops behind another window and starts again on activation, repeating for ever,
// only while a level stands.
TEST(DeactivationMusic, StopsTheMusicAndActivationInALevelResumesIt) {
  // This test has no fixture and resets the state itself. The inner block destroys the session and
  // the music objects before the last reset.
  ResetFrameState();
  {
    formats::ArchiveWriter writer;
    writer.Group("Music", CZR_MusicManager::kTypeKey);
    writer.Music("Mus_Theme.mid", formats::MidiBytes(formats::ParseScore("tempo 120\nvoice 0\nC5/4\n")));
    SoundSession session(writer);
    CZR_GameMainFrame& frame = session.archive.frame;
    CZR_DirectMusic directMusic;
    ASSERT_TRUE(directMusic.CreateAllInterfaces(session.Screen().Device()));
    directMusic.SetSearchDirectory((GlobalProgramDir + "\\RESOURCE\\MUSIC").c_str());
    frame.m_pDirectMusic = &directMusic;
    CZR_MusicManager music(&frame);
    frame.m_pMusicManager = &music;
    music.CreatePlayer();
    music.LoadMusic(session.Id("Mus_Theme.mid"));
    music.Start(0, 0);
    // The performance is reached through the player, so CreatePlayer has to come before this line.
    dmusic::Performance& performance = *music.Player()->Performance();
    ASSERT_TRUE(performance.IsPlaying());

    frame.m_nGameMode = 0;
    frame.OnDeactivate();
    EXPECT_FALSE(music.Started());
    EXPECT_FALSE(performance.IsPlaying());
    frame.OnActivate();
    EXPECT_FALSE(performance.IsPlaying()) << "no level stands";

    // The game mode is still 0, so the level pointer alone makes the difference to the round
    // above. The music is already stopped when this second OnDeactivate comes, so activation
    // starts it without its having played just before.
    CZR_Level level(&frame);
    frame.m_pLevel = &level;
    frame.OnDeactivate();
    frame.OnActivate();
    EXPECT_TRUE(music.Started());
    EXPECT_TRUE(performance.IsPlaying());
    // The level, the manager and the music object are locals declared after the session and so are
    // destroyed before it. Clearing the frame's pointers first keeps the frame from holding
    // addresses of dead objects while the session is torn down.
    frame.m_pLevel = nullptr;
    frame.m_pMusicManager = nullptr;
    frame.m_pDirectMusic = nullptr;
  }
  ResetFrameState();
}
