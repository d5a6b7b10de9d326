// What the player hears: a sound table's record played through the media manager, the
// sound manager and the sound device, rendered by the loopback device.
#include <gtest/gtest.h>

#include "SoundSession.h"
#include "formats/SoundTableWriter.h"

namespace {

using fixtures::LoopbackAudio;

constexpr int kFrames = 4096;

formats::ArchiveWriter PlaybackArchive() {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey);
  writer.Entry("Snd_Hum.ogg", SoundOgg({"tone", "330", "2000", "envelope", "5", "0", "1", "5"}));
  writer.Group("Keys", 12);
  writer.Entry("Lvl_Egypt_01.lvl", {});
  writer.Entry("Ob_Ball.god", {});
  writer.Group("Events", 0);
  writer.Entry("S_Ev_Loud", {});
  writer.Entry("S_Ev_Silent", {});
  writer.Entry("S_Ev_Follow", {});
  writer.Group("Data", 1);
  writer.Entry("SoundStates.dat",
               formats::SoundTableTextBytes({
                   {"Lvl_Egypt_01.lvl", "S_Ev_Loud", "Snd_Hum.ogg", "0", "0", "-", "0", "0", "5", "2"},
                   {"Lvl_Egypt_01.lvl", "S_Ev_Silent", "Snd_Hum.ogg", "0", "-10000", "-", "0", "0", "5", "2"},
                   {"Ob_Ball.god", "S_Ev_Follow", "Snd_Hum.ogg", "0x5", "0", "-", "0", "0", "5", "2"},
               }));
  return writer;
}

struct Playback : ::testing::Test {
  void SetUp() override { ASSERT_EQ(session.media->LoadStates(session.Id("SoundStates.dat")), S_OK); }
  bool Play(const char* owner, const char* event, CZR_SoundOwner* object = nullptr) {
    return session.media->Play(session.Id(owner), session.Id(event), object, object ? &object->SoundChannel() : nullptr);
  }
  // Left and right loudness of the next frames, after the mixer has settled.
  std::pair<double, double> Listen() {
    LoopbackAudio::Render(kFrames);
    const std::vector<int16_t> mix = LoopbackAudio::Render(kFrames);
    return {LoopbackAudio::Rms(mix, 0), LoopbackAudio::Rms(mix, 1)};
  }

  SoundSession session{PlaybackArchive()};
};

TEST_F(Playback, AGeneratedSoundIsHeardAfterTheUpdate) {
  ASSERT_TRUE(Play("Lvl_Egypt_01.lvl", "S_Ev_Loud"));
  EXPECT_LT(Listen().first, 1.0);
  session.manager->Update();
  const auto [left, right] = Listen();
  EXPECT_GT(left, 3000.0);
  EXPECT_NEAR(left, right, left * 0.05);
}

TEST_F(Playback, VolumeMinus10000IsSilent) {
  ASSERT_TRUE(Play("Lvl_Egypt_01.lvl", "S_Ev_Silent"));
  session.manager->Update();
  EXPECT_LT(Listen().first, 1.0);
  ASSERT_TRUE(Play("Lvl_Egypt_01.lvl", "S_Ev_Loud"));
  GlobalSoundVolume = -10000;
  session.manager->ApplyMasterVolume();
  session.manager->Update();
  const auto [left, right] = Listen();
  EXPECT_LT(left + right, 1.0);
}

// The owner at x = 240 is one listener unit to the right; the sound follows it, and its moves
// are heard only once the next update has committed them.
TEST_F(Playback, AThreeDSoundAtTheListenersRightIsLouderOnTheRight) {
  TestOwner ball;
  ball.position[0] = 240.0f;
  ASSERT_TRUE(Play("Ob_Ball.god", "S_Ev_Follow", &ball));
  session.manager->Update();
  auto [left, right] = Listen();
  EXPECT_GT(right, 2.0 * left);
  ball.parentOffset[0] = -320.0f;
  std::tie(left, right) = Listen();
  EXPECT_GT(right, 2.0 * left);
  session.manager->Update();
  std::tie(left, right) = Listen();
  EXPECT_GT(left, 2.0 * right);
}

}  // namespace
