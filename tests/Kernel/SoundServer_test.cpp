/*
 * Requests sounds by resource ID and checks which buffer the server hands out and what it keeps in
 * its slots. The first request for an ID loads the sound and builds a chain of duplicates behind
 * it, and later requests pick a free member of that chain. Play state is driven directly on the
 * DirectSound buffers, and rendering the loopback device moves time on. The remaining tests cover
 * requests that yield null, a sound without a buffer, or a fatal error.
 */
#include "Kernel/ZR_SoundServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FatalMessage.h"
#include "SoundSession.h"

namespace {

using testing::HasSubstr;

// Each entry serves one outcome: a text has the wrong kind, Snd_Empty.ogg is a valid stream with
// no samples, Snd_Noise.ogg is not Ogg at all, and Snd_Gone.ogg is a loose file that a test can
// delete from the disk.
formats::ArchiveWriter Sounds() {
  formats::ArchiveWriter writer;
  writer.Group("Texts", 4);
  writer.Entry("Str_A.msg", {});
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Tone.ogg", ToneOgg());
  writer.Entry("Snd_Other.ogg", ToneOgg(300));
  writer.Entry("Snd_Empty.ogg", formats::OggVorbisBytes({}, 1, 22050));
  writer.Entry("Snd_Noise.ogg", {1, 2, 3});
  writer.Loose("Snd_Gone.ogg", ToneOgg());
  return writer;
}

// The slot is itself the first node, so a slot that was never filled gives one null entry, not an
// empty list.
std::vector<CZR_Sound*> Chain(const SoundSlot& slot) {
  std::vector<CZR_Sound*> sounds;
  for (const SoundSlot* node = &slot; node; node = node->next.get()) sounds.push_back(node->sound.get());
  return sounds;
}

const SoundSlot& SlotOf(SoundSession& session, const char* name) {
  return session.Server().Slot(session.archive.names.IdToIndex(session.Id(name)));
}

TEST(SoundServer, CopiesThreeGiveFourBuffersAndAllBusyGivesTheHead) {
  SoundSession session(Sounds());
  const ResourceID id = session.Id("Snd_Tone.ogg");
  // The count is of copies beyond the head: 3 gives a chain of 1 + 3 = 4.
  CZR_Sound* head = session.Server().GetBuffer(id, true, 3);
  const std::vector<CZR_Sound*> chain = Chain(SlotOf(session, "Snd_Tone.ogg"));
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0], head);
  for (CZR_Sound* sound : chain) {
    ASSERT_NE(sound->Buffer(), nullptr);
    EXPECT_NE(sound->Buffer3D(), nullptr);
  }
  // The first free one is handed out: a playing or reserved sound is passed over.
  head->Buffer()->Play(0, 0, 0);
  EXPECT_EQ(session.Server().GetBuffer(id, true, 3), chain[1]);
  // The sound is reserved but not playing, so this step shows that the flag alone makes it busy.
  chain[1]->m_bReserved = true;
  EXPECT_EQ(session.Server().GetBuffer(id, true, 3), chain[2]);
  chain[2]->Buffer()->Play(0, 0, 0);
  chain[3]->Buffer()->Play(0, 0, DSBPLAY_LOOPING);
  // Now the head and the third play, the second is reserved and the fourth loops. With nothing
  // free the server returns the head, although it is still playing.
  EXPECT_EQ(session.Server().GetBuffer(id, true, 3), head);
  // Once a sound has played to its end it is free again.
  fixtures::LoopbackAudio::Render(22050);
  EXPECT_EQ(session.Server().GetBuffer(id, true, 3), head);
  // The head would also be returned if all were busy, so the check above cannot prove that it
  // ended. Here the head loops again and the second is still reserved, so getting the third shows
  // that its one-shot play has finished.
  chain[3]->Buffer()->Stop();
  head->Buffer()->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(session.Server().GetBuffer(id, true, 3), chain[2]);
}

TEST(SoundServer, TheFirstRequestDecidesTheChain) {
  // Counts of 0, 1 and -1 all give a single buffer, while 2 gives three further down: a count of 1
  // adds no duplicate.
  for (std::int32_t copies : {0, 1, -1}) {
    SoundSession fresh(Sounds());
    const ResourceID id = fresh.Id("Snd_Tone.ogg");
    CZR_Sound* head = fresh.Server().GetBuffer(id, false, copies);
    EXPECT_EQ(Chain(SlotOf(fresh, "Snd_Tone.ogg")).size(), 1u) << copies;
    EXPECT_EQ(head->Buffer3D(), nullptr);
    head->Buffer()->Play(0, 0, 0);
    // The second request wants 3D and five copies but gets the same plain, playing head, as the
    // chain is not rebuilt.
    EXPECT_EQ(fresh.Server().GetBuffer(id, true, 5), head);
  }
  SoundSession session(Sounds());
  const ResourceID id = session.Id("Snd_Tone.ogg");
  session.Server().GetBuffer(id, false, 2);
  session.Server().GetBuffer(id, true, 8);
  EXPECT_EQ(Chain(SlotOf(session, "Snd_Tone.ogg")).size(), 3u);
}

TEST(SoundServer, NothingLoadsWhileSoundIsOffOrForIdsOfOtherKinds) {
  SoundSession session(Sounds());
  GlobalSoundEnabled = false;
  EXPECT_EQ(session.Server().GetBuffer(session.Id("Snd_Tone.ogg"), false, 0), nullptr);
  // The refused request leaves the slot empty, so the sound is not marked as loaded or failed.
  EXPECT_EQ(SlotOf(session, "Snd_Tone.ogg").sound, nullptr);
  GlobalSoundEnabled = true;
  EXPECT_EQ(session.Server().GetBuffer(session.Id("Str_A.msg"), false, 0), nullptr);
  EXPECT_EQ(session.Server().GetBuffer(kNoResource, false, 0), nullptr);
  // Entry 40 lies past the five sounds of group 1, and group 9 does not exist; both must be turned
  // down before a slot is looked up.
  EXPECT_EQ(session.Server().GetBuffer(MakeResourceID(1, 40), false, 0), nullptr);
  EXPECT_EQ(session.Server().GetBuffer(MakeResourceID(9, 0), false, 0), nullptr);
  for (int slot = 0; slot < session.Server().SlotCount(); ++slot) EXPECT_EQ(session.Server().Slot(slot).sound, nullptr);
}

// Without the device every request is answered with null: start-up has cleared the switch.
TEST(SoundServer, WithoutADeviceNoSlotIsEverFilled) {
  SoundSession session(Sounds(), SoundSession::Device::kCreate, {.noDevice = true});
  EXPECT_FALSE(session.screenCreated);
  EXPECT_EQ(session.Server().SoundScreen(), nullptr);
  // The test clears the switch by hand, in the place of start-up.
  GlobalSoundEnabled = false;
  EXPECT_EQ(session.Server().GetBuffer(session.Id("Snd_Tone.ogg"), false, 3), nullptr);
  EXPECT_EQ(SlotOf(session, "Snd_Tone.ogg").sound, nullptr);
}

TEST(SoundServer, SoundsThatDoNotDecodeStayInTheirSlotWithoutABuffer) {
  SoundSession session(Sounds());
  CZR_Sound* noise = session.Server().GetBuffer(session.Id("Snd_Noise.ogg"), false, 2);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->Buffer(), nullptr);
  // A sound that failed to decode still fills its slot, so repeated requests get the same object.
  // Callers must check Buffer() as well as the sound pointer.
  EXPECT_EQ(session.Server().GetBuffer(session.Id("Snd_Noise.ogg"), false, 2), noise);
  CZR_Sound* empty = session.Server().GetBuffer(session.Id("Snd_Empty.ogg"), true, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Buffer(), nullptr);
  EXPECT_TRUE(GlobalSoundEnabled);
  const std::string log = session.LogText();
  EXPECT_THAT(log, HasSubstr("Error create Sound Buffer: Snd_Empty.ogg; ID=" +
                             std::to_string(session.Id("Snd_Empty.ogg")) + "\n"));
  // Noise is refused by the decoder, which counts as success without a buffer and logs nothing.
  // The empty stream does decode, and it is the buffer creation that fails and is logged.
  EXPECT_EQ(log.find("Snd_Noise.ogg"), std::string::npos);
  EXPECT_NE(session.Server().GetBuffer(session.Id("Snd_Other.ogg"), true, 0)->Buffer3D(), nullptr);
}

TEST(SoundServer, ASoundWithoutAStreamIsFatal) {
  SoundSession session(Sounds());
  // The name stays in the directory while its file is gone, so the error arises only when the
  // first request opens it.
  std::filesystem::remove(session.archive.scratch.path() / "SRC_Resource" / "Snd" / "Snd_Gone.ogg");
  EXPECT_THAT(FatalMessage([&] { session.Server().GetBuffer(session.Id("Snd_Gone.ogg"), false, 0); }),
              HasSubstr("Snd_Gone.ogg"));
  // An IO manager in archive mode without the archive gives no stream at all.
  CZR_IOManager spareOnly(nullptr, &session.archive.names, &session.archive.frame);
  spareOnly.SetSpareFile(session.archive.archiveStream);
  // Declared after its IO manager, so it is destroyed before it. It borrows the session's screen.
  CZR_SoundServer server(&spareOnly, &session.Screen());
  // The expected text is Russian for "Attempt to read from a file not opened for reading".
  EXPECT_EQ(FatalMessage([&] { server.GetBuffer(session.Id("Snd_Tone.ogg"), false, 0); }),
            "Попытка чтения из неоткрытого для чтения файла");
}

}  // namespace
