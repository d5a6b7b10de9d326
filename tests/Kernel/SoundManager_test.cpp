/*
 * Checks how the sound manager shares its sixteen channels among play requests, on a loopback
 * device that advances only when a test renders audio. Play picks a channel and reserves a buffer,
 * and the next Update starts it, moves attached sounds with their owners and drops those whose
 * owner is gone. The tests fill the channels, make one more request and look at which channel was
 * taken, or move the global game clock to age one-shots. Volume and the on and off switches are
 * globals that the manager reads.
 */
#include "Kernel/ZR_SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SoundSession.h"

namespace {

// Two more than there are channels, so sounds 16 and 17 can be requested while 0 to 15 fill them
// all.
constexpr int kSounds = 18;

std::string SoundName(int index) { return "Snd_" + std::to_string(index) + ".ogg"; }

// Besides the short tones the archive holds a longer one that outlasts the ageing test, an entry
// of three bytes that is no Ogg stream, and a loose file that a test can delete from disk.
formats::ArchiveWriter ManySounds() {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  const std::vector<std::uint8_t> tone = ToneOgg(100);
  for (int index = 0; index < kSounds; ++index) writer.Entry(SoundName(index), tone);
  writer.Entry("Snd_Long.ogg", ToneOgg(3000));
  writer.Entry("Snd_Bad.ogg", {1, 2, 3});
  writer.Loose("Snd_Gone.ogg", tone);
  return writer;
}

// The manager on the loopback device, where nothing ends unless the test renders the mix.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Play's arguments by name, with defaults for an ordinary one-shot. Designated initialisers must
  // follow the order of declaration, so moving a field breaks the requests that name it; that
  // order differs from Play's own.
  struct Request {
    bool looping = false;
    bool isProtected = false;
    std::int32_t priority = 5;
    std::int32_t limit = 1;
    std::int32_t volume = 0;
    std::int32_t eventKey = -1;
    CZR_SoundOwner* owner = nullptr;
    bool attached = false;
    bool follow = false;
    bool stopWithOwner = false;
    std::int32_t* channel = nullptr;
  };

  ResourceID Id(int index) const { return session.Id(SoundName(index).c_str()); }
  bool PlayId(ResourceID id, const Request& r) {
    return manager().Play(id, r.owner, r.looping, r.attached, r.channel, r.follow, r.stopWithOwner, r.isProtected,
                          r.volume, r.priority, r.limit, r.eventKey);
  }
  bool Play(int index, const Request& r) { return PlayId(Id(index), r); }
  // Sounds 0 to 15 on channels 0 to 15, each with its request, started.
  void Fill(const std::function<Request(int)>& request) {
    // A failed ASSERT returns from Fill only, and the test carries on. Each index plays a
    // different sound, so the default limit of 1 refuses none of them.
    for (int index = 0; index < kSoundChannels; ++index) ASSERT_TRUE(Play(index, request(index))) << index;
    manager().Update();
  }
  CZR_SoundManager& manager() { return *session.manager; }
  // Returns a reference to the live channel, so a test that keeps it sees what a later Update
  // changes.
  const SoundChannel& Channel(int index) { return manager().Channel(index); }
  CZR_Sound* SoundOf(int channel) { return manager().Channel(channel).sound; }

  SoundSession session{ManySounds()};
};

TEST_F(SoundManagerTest, ARequestStartsAtTheNextUpdate) {
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(3, {.volume = -300, .eventKey = 77, .channel = &channel}));
  EXPECT_EQ(channel, 0);
  const SoundChannel& ready = Channel(0);
  EXPECT_FALSE(ready.stopped);
  EXPECT_TRUE(ready.startPending);
  // The reservation keeps the buffer from being handed out between Play and Update, while it is
  // not yet playing. Update clears it once the sound runs.
  EXPECT_TRUE(ready.sound->m_bReserved);
  EXPECT_EQ(ready.soundId, Id(3));
  EXPECT_EQ(ready.eventKey, 77);
  EXPECT_FALSE(IsPlaying(ready.sound));
  LONG volume = 0;
  ready.sound->Buffer()->GetVolume(&volume);
  // The volume is set on the buffer by Play already, before the sound starts.
  EXPECT_EQ(volume, -300);
  manager().Update();
  EXPECT_TRUE(IsPlaying(ready.sound));
  EXPECT_FALSE(ready.startPending);
  EXPECT_FALSE(ready.sound->m_bReserved);
  EXPECT_GT(fixtures::LoopbackAudio::Loudness(1024), 1000.0);
}

TEST_F(SoundManagerTest, AMoreImportantRequestTakesTheLeastImportantChannel) {
  // The lowest priority loses, and the lowest channel among equals: in 5, 7, 3, 3 channel 2 goes.
  // The request must be strictly higher, so 5 cannot displace 5. Channels at 100 or above cannot
  // be taken even by 1000, but 99 yields to 100.
  const struct {
    std::vector<std::int32_t> first;  // priorities of the first channels
    std::int32_t rest;                // of the others
    std::int32_t request;
    int taken;
  } cases[] = {
      {{}, 5, 10, 0},       {{5, 7, 3, 3}, 5, 10, 2},      {{}, 5, 5, -1},
      {{100, 100, 99}, 100, 100, 2}, {{120, 50}, 150, 200, 1}, {{}, 100, 1000, -1},
  };
  for (const auto& c : cases) {
    // Frees all channels, so that each case begins with channel 0 again.
    manager().StopAll();
    auto priority = [&](int index) { return index < int(c.first.size()) ? c.first[index] : c.rest; };
    Fill([&](int index) { return Request{.priority = priority(index)}; });
    CZR_Sound* before = c.taken >= 0 ? SoundOf(c.taken) : nullptr;
    std::int32_t channel = -1;
    // A refused request must leave the caller's channel number alone, so it is still -1 below.
    EXPECT_EQ(Play(16, {.priority = c.request, .channel = &channel}), c.taken >= 0) << c.request;
    EXPECT_EQ(channel, c.taken);
    if (c.taken >= 0) {
      // The old sound is silenced by Play itself, with no Update in between.
      EXPECT_FALSE(IsPlaying(before));
      EXPECT_EQ(Channel(c.taken).soundId, Id(16));
    }
  }
}

TEST_F(SoundManagerTest, ChannelsAtTheCeilingProtectedOrLoopingAreNeverTaken) {
  Fill([](int index) {
    // Every channel is barred for a reason of its own: by looping, by protection or by the ceiling
    // of 100.
    return Request{.looping = index % 3 == 0, .isProtected = index % 3 == 1, .priority = index % 3 == 2 ? 100 : 1};
  });
  EXPECT_FALSE(Play(16, {.priority = 1000}));
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(16, {.priority = -1, .channel = &channel}));
  // Priority -1 ignores the ceiling. Channel 15 loops since 15 % 3 is 0, so 14, with remainder 2,
  // is the highest one left.
  EXPECT_EQ(channel, 14);
}

TEST_F(SoundManagerTest, PriorityMinusOneTakesTheHighestChannelNeitherProtectedNorLooping) {
  Fill([](int index) { return Request{.looping = index == 14, .isProtected = index == 15}; });
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(16, {.priority = -1, .limit = 3, .channel = &channel}));
  EXPECT_EQ(channel, 13);
}

TEST_F(SoundManagerTest, InstanceLimitsRefuseEvenWithFreeChannels) {
  EXPECT_FALSE(Play(0, {.limit = 0}));
  // Priority -1 also passes over the instance limit.
  EXPECT_TRUE(Play(0, {.priority = -1, .limit = 0}));
  EXPECT_TRUE(Play(1, {.limit = 2}));
  EXPECT_TRUE(Play(1, {.limit = 2}));
  EXPECT_FALSE(Play(1, {.limit = 2}));
  EXPECT_TRUE(Play(1, {.limit = 3}));
  // A limit of -1 means no limit. Sound 1 now holds channels 1 to 4, next to sound 0 on channel 0.
  EXPECT_TRUE(Play(1, {.limit = -1}));
  EXPECT_EQ(Channel(4).soundId, Id(1));
}

TEST_F(SoundManagerTest, OneShotsAreFreedByAgeOrWhenTheyEndButKeepSounding) {
  std::int32_t longChannel = -1;
  ASSERT_TRUE(session.manager->Play(session.Id("Snd_Long.ogg"), nullptr, false, false, &longChannel, false, false,
                                    false, 0, 5, 1, -1));
  for (int index = 1; index < kSoundChannels; ++index) ASSERT_TRUE(Play(index, {}));
  manager().Update();
  CZR_Sound* longSound = SoundOf(longChannel);
  // All channels are busy with priority 5, and an equal request takes nothing.
  EXPECT_FALSE(Play(16, {}));
  // Past the age at which a one-shot gives up its channel. All of them are old now, so the lowest
  // channel is handed out.
  GlobalGameClock += 1501.0f;
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(16, {.channel = &channel}));
  EXPECT_EQ(channel, 0);
  manager().Update();
  // Freeing by age releases the channel but does not stop the buffer; the long tone goes on under
  // a channel that now belongs to sound 16.
  EXPECT_TRUE(IsPlaying(longSound));
  EXPECT_TRUE(IsPlaying(SoundOf(0)));
  // A one-shot that has ended frees its channel whatever its age.
  fixtures::LoopbackAudio::Render(22050);
  ASSERT_TRUE(Play(17, {.channel = &channel}));
  EXPECT_EQ(channel, 0);
}

TEST_F(SoundManagerTest, ARequestStoppedBeforeTheUpdateNeverStarts) {
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(2, {.limit = 2, .channel = &channel}));
  CZR_Sound* sound = SoundOf(channel);
  // Stopping has to cancel the pending start as well, or the next Update would play the sound
  // after all.
  manager().StopChannel(channel);
  manager().Update();
  EXPECT_FALSE(IsPlaying(sound));
  EXPECT_TRUE(Channel(channel).stopped);
  // Its buffer is free to be handed out again.
  EXPECT_FALSE(sound->m_bReserved);
  EXPECT_EQ(session.Server().GetBuffer(Id(2), false, 2), sound);
}

TEST_F(SoundManagerTest, LoopsSurvivePauseAndResumeAtTheirVolume) {
  ASSERT_TRUE(Play(0, {.looping = true, .volume = -600}));
  ASSERT_TRUE(Play(1, {}));
  manager().Update();
  CZR_Sound* loop = SoundOf(0);
  manager().PauseAll();
  EXPECT_FALSE(IsPlaying(loop));
  EXPECT_TRUE(IsPlaying(SoundOf(1)));
  EXPECT_FALSE(Channel(0).stopped);
  // Disturbs the buffer's volume so that the -600 read at the end must come from ResumeAll setting
  // the channel's own volume again.
  loop->SetVolume(-5000);
  // Far beyond the age that frees a one-shot: a paused loop is silent but must keep its channel.
  GlobalGameClock += 10000.0f;
  EXPECT_TRUE(Play(2, {}));
  EXPECT_FALSE(Channel(0).stopped);
  manager().ResumeAll();
  DWORD status = 0;
  loop->Buffer()->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  LONG volume = 0;
  loop->Buffer()->GetVolume(&volume);
  EXPECT_EQ(volume, -600);
}

TEST_F(SoundManagerTest, UnattachedSoundsSoundJustBeforeTheListener) {
  ASSERT_TRUE(Play(0, {.follow = true}));
  manager().Update();
  D3DVECTOR at = {};
  ASSERT_NE(SoundOf(0)->Buffer3D(), nullptr);
  SoundOf(0)->Buffer3D()->GetPosition(&at);
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  // Without an owner the sound is placed at a fixed point near the listener, even though following
  // was asked for.
  EXPECT_FLOAT_EQ(at.z, -0.25f);
  float distance = 0.0f;
  SoundOf(0)->Buffer3D()->GetMinDistance(&distance);
  EXPECT_EQ(distance, 2.0f);
  SoundOf(0)->Buffer3D()->GetMaxDistance(&distance);
  EXPECT_EQ(distance, 6.0f);
}

// World x reaches the device as (x - 80) / 160, so 240 becomes 1. With a parent offset of -160 the
// sum is 80, which becomes 0. State 5 or an inactive owner ends only those sounds that asked to
// stop with it; the others play on.
TEST_F(SoundManagerTest, AttachedSoundsFollowTheirOwnerAndMayStopWithIt) {
  TestOwner follower, stopper;
  follower.position[0] = 240.0f;
  stopper.templateId = 0x70002;
  ASSERT_TRUE(Play(0, {.looping = true, .owner = &follower, .attached = true, .follow = true,
                       .channel = &follower.channel}));
  ASSERT_TRUE(Play(1, {.looping = true, .owner = &stopper, .attached = true, .follow = true,
                       .stopWithOwner = true, .channel = &stopper.channel}));
  EXPECT_EQ(Channel(0).ownerId, 0x70001);
  EXPECT_EQ(Channel(1).ownerId, 0x70002);
  D3DVECTOR at = {};
  // Play has placed the buffer already, before the first Update.
  SoundOf(0)->Buffer3D()->GetPosition(&at);
  EXPECT_FLOAT_EQ(at.x, 1.0f);
  follower.parentOffset[0] = -160.0f;
  manager().Update();
  SoundOf(0)->Buffer3D()->GetPosition(&at);
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  follower.state = stopper.state = 5;
  follower.parentOffset[0] = 0.0f;
  manager().Update();
  SoundOf(0)->Buffer3D()->GetPosition(&at);
  // With the offset back at 0 the owner stands at 240 again, which would give 1. The sound stays
  // at 0 because an owner in state 5 is no longer followed.
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_TRUE(IsPlaying(SoundOf(0)));
  EXPECT_TRUE(Channel(1).stopped);
  EXPECT_FALSE(IsPlaying(SoundOf(1)));
  EXPECT_EQ(stopper.channel, -1);
  EXPECT_EQ(follower.channel, 0);
  follower.state = 0;
  follower.active = false;
  // Takes channel 1, freed just above. The owner is then put back to state 0 and made inactive, so
  // that inactivity alone must stop the sound.
  ASSERT_TRUE(Play(2, {.owner = &stopper, .attached = true, .stopWithOwner = true}));
  stopper.state = 0;
  stopper.active = false;
  manager().Update();
  EXPECT_FALSE(Channel(0).stopped);
  EXPECT_TRUE(Channel(1).stopped);
}

// The owner's channel number goes with the channel: once the channel is freed by age, a stop
// through the owner's number no longer reaches the sound that took the channel over.
TEST_F(SoundManagerTest, AChannelFreedByAgeNoLongerAnswersToItsOldOwner) {
  TestOwner owner;
  ASSERT_TRUE(Play(0, {.owner = &owner, .attached = true, .channel = &owner.channel}));
  manager().Update();
  EXPECT_EQ(owner.channel, 0);
  GlobalGameClock += 2000.0f;
  std::int32_t channel = -1;
  ASSERT_TRUE(Play(1, {.channel = &channel}));
  ASSERT_EQ(channel, 0);
  // Play frees the aged channel and writes -1 into the number its old owner was keeping.
  EXPECT_EQ(owner.channel, -1);
  session.media->StopChannel(&owner.channel);
  manager().StopChannel(owner.channel);
  manager().Update();
  EXPECT_FALSE(Channel(0).stopped);
  EXPECT_TRUE(IsPlaying(SoundOf(0)));
}

// Losing a one-shot never takes from its owner the number of the loop it holds elsewhere.
TEST_F(SoundManagerTest, ATakenOneShotLeavesItsOwnersLoopNumber) {
  TestOwner owner;
  // Passes no channel pointer, so the owner holds no number for this one-shot; the loop below is
  // the one it tracks.
  ASSERT_TRUE(Play(0, {.priority = 1, .owner = &owner, .attached = true}));
  ASSERT_TRUE(Play(1, {.looping = true, .owner = &owner, .attached = true, .channel = &owner.channel}));
  for (int index = 2; index < kSoundChannels; ++index) ASSERT_TRUE(Play(index, {}));
  manager().Update();
  ASSERT_EQ(owner.channel, 1);
  std::int32_t channel = -1;
  // Priority 3 beats only channel 0 with its 1; the others have 5. Clearing the owner's number
  // without comparing it with the freed channel would lose the loop on channel 1.
  ASSERT_TRUE(Play(16, {.priority = 3, .channel = &channel}));
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(owner.channel, 1);
  manager().StopChannel(owner.channel);
  EXPECT_TRUE(Channel(1).stopped);
}

TEST_F(SoundManagerTest, StopsReachEveryChannelTheyName) {
  TestOwner owner;
  Fill([&](int index) {
    return Request{.looping = index < 4, .isProtected = index == 5, .eventKey = index % 2 ? 77 : 78,
                   .owner = index == 3 ? &owner : nullptr, .attached = index == 3,
                   .channel = index == 3 ? &owner.channel : nullptr};
  });
  manager().StopByEvent(77);
  // Odd channels carry 77. They include the loops on 1 and 3 and the protected 5, so neither
  // property holds off a stop by event.
  for (int index = 0; index < kSoundChannels; ++index) EXPECT_EQ(Channel(index).stopped, index % 2 == 1) << index;
  EXPECT_EQ(owner.channel, -1);
  EXPECT_FALSE(Channel(5).isProtected);
  EXPECT_FALSE(IsPlaying(SoundOf(1)));
  // Numbers outside the channel range, -1 among them, are ignored.
  manager().StopChannel(99);
  manager().StopChannel(-1);
  manager().StopAll();
  for (int index = 0; index < kSoundChannels; ++index) {
    EXPECT_TRUE(Channel(index).stopped);
    EXPECT_EQ(Channel(index).ownerId, -1);
    // A stopped channel keeps its sound pointer, so the buffer can still be asked.
    EXPECT_FALSE(IsPlaying(SoundOf(index)));
  }
}

TEST_F(SoundManagerTest, TheMasterOffsetReachesEveryBusyChannel) {
  ASSERT_TRUE(Play(0, {.volume = -500}));
  ASSERT_TRUE(Play(1, {.looping = true, .volume = 0}));
  GlobalSoundVolume = -10000;
  // The sound has not been started yet; a pending channel counts as busy too.
  manager().ApplyMasterVolume();
  LONG volume = 0;
  SoundOf(0)->Buffer()->GetVolume(&volume);
  // -500 and -10000 add up to -10500, which is held at DirectSound's minimum of -10000.
  EXPECT_EQ(volume, -10000);
  GlobalSoundVolume = -1000;
  manager().ApplyMasterVolume();
  SoundOf(0)->Buffer()->GetVolume(&volume);
  EXPECT_EQ(volume, -1500);
  manager().Update();
  GlobalSoundVolume = -10000;
  manager().ApplyMasterVolume();
  fixtures::LoopbackAudio::Render(1024);
  EXPECT_LT(fixtures::LoopbackAudio::Loudness(1024), 1.0);
}

TEST_F(SoundManagerTest, TheSwitchesSilenceEverything) {
  ASSERT_TRUE(Play(0, {}));
  GlobalSoundEnabled = false;
  EXPECT_FALSE(Play(1, {}));
  manager().Update();
  // Update starts nothing while sound is off, but the request stays pending and begins once sound
  // is on again.
  EXPECT_FALSE(IsPlaying(SoundOf(0)));
  GlobalSoundEnabled = true;
  manager().Update();
  GlobalDirectSoundEnabled = false;
  // With DirectSound off the three stops return without doing anything, so the sound on channel 0
  // is still playing afterwards.
  manager().StopAll();
  manager().StopChannel(0);
  manager().StopByEvent(-1);
  EXPECT_TRUE(IsPlaying(SoundOf(0)));
  EXPECT_FALSE(Play(kNoResource, {}));
}

TEST_F(SoundManagerTest, SoundsThatCannotPlayAreRefused) {
  EXPECT_FALSE(session.manager->Play(session.Id("Snd_Bad.ogg"), nullptr, false, false, nullptr, false, false, false,
                                     0, 5, 1, -1));
  // A failed load must not leave its channel occupied.
  EXPECT_TRUE(Channel(0).stopped);
  std::filesystem::remove(session.archive.scratch.path() / "SRC_Resource" / "Snd" / "Snd_Gone.ogg");
  EXPECT_FALSE(session.manager->Play(session.Id("Snd_Gone.ogg"), nullptr, false, false, nullptr, false, false,
                                     false, 0, 5, 1, -1));
  // The manager gets no device here, so Play must refuse even a sound that exists.
  CZR_SoundManager withoutDevice(&session.archive.frame, nullptr, session.archive.resources.get());
  EXPECT_FALSE(withoutDevice.Play(Id(0), nullptr, false, false, nullptr, false, false, false, 0, 5, 1, -1));
}

}  // namespace
