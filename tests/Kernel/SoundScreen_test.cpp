/*
 * Starts a whole sound session on the loopback device and checks what the sound screen holds
 * afterwards: its interfaces, the process-wide audio switches, the server's link to it and the run
 * log. Device faults are passed to the session's constructor because they must be in force before
 * the screen is created. A last test asks the server for a sound and plays it through the manager,
 * to show that a screen without 3D still serves the layers above it.
 */
#include "Kernel/ZR_SoundScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SoundSession.h"

namespace {

using testing::HasSubstr;
using testing::Not;

formats::ArchiveWriter OneSound() {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey);
  writer.Entry("Snd_Tone.ogg", ToneOgg());
  return writer;
}

TEST(SoundScreen, CreatesTheDeviceThePrimaryBufferAndAListenerAtTheOrigin) {
  SoundSession session(OneSound());
  ASSERT_TRUE(session.screenCreated);
  CZR_SoundScreen& screen = session.Screen();
  EXPECT_NE(screen.Device(), nullptr);
  EXPECT_NE(screen.Primary(), nullptr);
  ASSERT_NE(screen.Listener(), nullptr);
  EXPECT_EQ(screen.ApplyMode(), DS3D_DEFERRED);
  // Starts at ones, so the zeros checked below can only come from GetPosition writing them.
  D3DVECTOR position = {1, 1, 1};
  screen.Listener()->GetPosition(&position);
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(position.z, 0.0f);
  EXPECT_TRUE(Global3DSoundEnabled);
  EXPECT_TRUE(GlobalMusicEnabled);
  EXPECT_EQ(session.Server().SoundScreen(), &screen);
  EXPECT_THAT(session.LogText(), HasSubstr("create Sound Screen success\n"));
  screen.ReleaseInterfaces();
  EXPECT_EQ(screen.Device(), nullptr);
  EXPECT_EQ(screen.Listener(), nullptr);
}

// Each failure is logged, and only a missing device or primary buffer makes the screen fail.
TEST(SoundScreen, FailuresAreLoggedAndOnlyTheDeviceAndPrimaryBufferAreNeeded) {
  // The logged list names lines that must appear, not all that may. The empty list for noListener
  // therefore demands nothing of the log.
  const struct {
    dsound::SimulatedFaults faults;
    bool created;
    bool listener;
    bool threeD;
    std::vector<const char*> logged;
  } cases[] = {
      {{.noDevice = true}, false, false, false, {"Error DirectSound create\n"}},
      {{.no3DPrimary = true}, true, false, false, {"Error create primary sound surface with DSBCAPS_CTRL3D \n"}},
      {{.noPrimary = true},
       false,
       false,
       false,
       {"Error create primary sound surface with DSBCAPS_CTRL3D \n", "Error create primary sound surface \n"}},
      {{.noListener = true}, true, false, false, {}},
      {{.listenerParameters = true}, true, true, true, {"Error set all parameters for 3DListener\n"}},
  };
  for (const auto& c : cases) {
    // A new session for each case puts the audio switches back at their start values, so a switch
    // left by one case cannot decide the next.
    SoundSession session(OneSound(), SoundSession::Device::kCreate, c.faults);
    EXPECT_EQ(session.screenCreated, c.created);
    CZR_SoundScreen& screen = session.Screen();
    EXPECT_EQ(screen.Device() != nullptr, c.created);
    EXPECT_EQ(screen.Primary() != nullptr, c.created);
    EXPECT_EQ(screen.Listener() != nullptr, c.listener);
    EXPECT_EQ(Global3DSoundEnabled, c.threeD);
    EXPECT_EQ(GlobalMusicEnabled, c.created);
    EXPECT_EQ(session.Server().SoundScreen() != nullptr, c.created);
    const std::string log = session.LogText();
    for (const char* line : c.logged) EXPECT_THAT(log, HasSubstr(line));
    if (!c.created) {
      EXPECT_THAT(log, Not(HasSubstr("create Sound Screen success")));
    }
  }
}

// A device without 3D for its primary buffer still plays, with plain buffers.
TEST(SoundScreen, WithoutAListenerSoundsArePlainBuffers) {
  SoundSession session(OneSound(), SoundSession::Device::kCreate, {.no3DPrimary = true});
  ASSERT_TRUE(session.screenCreated);
  CZR_Sound* sound = session.Server().GetBuffer(session.Id("Snd_Tone.ogg"), true, 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(sound->Buffer(), nullptr);
  // The request asked for 3D, but without a listener the sound falls back to a plain buffer
  // instead of failing.
  EXPECT_EQ(sound->Buffer3D(), nullptr);
  EXPECT_TRUE(session.manager->Play(session.Id("Snd_Tone.ogg"), nullptr, false, false, nullptr, true, false, false,
                                    0, 1, 1, -1));
  // Play only queues the sound; this update starts it. The one buffer was idle, so it is the one
  // the manager gets.
  session.manager->Update();
  EXPECT_TRUE(IsPlaying(sound));
}

}  // namespace
