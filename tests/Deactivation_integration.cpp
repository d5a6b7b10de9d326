// The frame's deactivation with the real sound manager on the loopback device: a looping
// sound never plays on behind another window, and plays again on activation unless the
// game menu holds it.
#include <gtest/gtest.h>

#include "FrameState.h"
#include "Kernel/SoundSession.h"

namespace {

formats::ArchiveWriter OneLoop() {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Loop.ogg", ToneOgg(100));
  return writer;
}

class Deactivation : public ::testing::Test {
 protected:
  void SetUp() override { ResetFrameState(); }
  void TearDown() override { ResetFrameState(); }

  // The looping sound, started.
  CZR_Sound* StartLoop() {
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
  for (const std::int32_t windowed : {1, 0}) {
    Frame().m_bWindowed = windowed;
    Frame().OnDeactivate();
    EXPECT_EQ(Frame().m_bPaused, 0) << "no menu opens outside play";
    EXPECT_FALSE(IsPlaying(loop)) << windowed;
    Frame().OnActivate();
    EXPECT_TRUE(IsPlaying(loop)) << windowed;
  }
}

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
