/*
 * Builds a resource server over a small archive with ArchiveSession and checks that its sound,
 * graph and text sides see the right entries. The tests then read through the one stream the
 * server shares among resources, and check that deleting the server leaves the session's archive
 * stream usable. Each test makes its own session.
 */
#include "Kernel/ZR_ResourceServer.h"

#include <gtest/gtest.h>

#include "ArchiveSession.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_SoundServer.h"
#include "formats/Payloads.h"

namespace {

using formats::ArchiveWriter;

// The sounds are split over two groups with Texts between them, so that counting has to go by type
// key and not by a single group.
ArchiveWriter SampleArchive() {
  ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey);
  writer.Entry("Snd_A.ogg", {1});
  writer.Entry("Snd_B.ogg", {2});
  writer.Group("Texts", 4, "Txt");
  writer.Loose("Str_A.msg", formats::MessageBytes({{1049, "text"}}));
  writer.Group("MoreSounds", CZR_SoundServer::kTypeKey);
  writer.Entry("Snd_C.ogg", {3});
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_A.tex", {});
  writer.Entry("T_B.tex", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_A.mat", {});
  return writer;
}

TEST(ResourceServer, BuildsItsServersOverTheFramesIOManager) {
  ArchiveSession session(SampleArchive());
  EXPECT_EQ(session.resources->IOManager(), session.io.get());
  // Two sounds from the first group and one from the second share one row of slots; slot 2 is
  // there before its sound is loaded.
  EXPECT_EQ(session.resources->SoundServer()->SlotCount(), 3);
  EXPECT_EQ(session.resources->SoundServer()->SoundScreen(), nullptr);
  EXPECT_EQ(session.resources->SoundServer()->Slot(2).sound, nullptr);
  EXPECT_EQ(session.resources->GraphServer()->TextureCount(), 2u);
  EXPECT_EQ(session.resources->GraphServer()->MaterialCount(), 1u);
  EXPECT_STREQ(session.resources->GetText(session.names.IdByName("Str_A.msg")), "text");
}

TEST(ResourceServer, SharedStreamOpensAndClosesResources) {
  ArchiveSession session(SampleArchive());
  CZR_ResourceServer& resources = *session.resources;
  ASSERT_TRUE(resources.OpenStream(session.names.IdByName("Str_A.msg")));
  // A loose entry is read from a file of its own and not through the archive's stream.
  EXPECT_FALSE(session.io->IsArchiveStream(resources.BlockStream()->ReadStream()));
  ASSERT_TRUE(resources.OpenStream(session.names.IdByName("Snd_C.ogg")));
  std::uint8_t byte = 0;
  // The stream moves straight from one resource to the next without a close between; the 3 is the
  // single byte of Snd_C.ogg.
  resources.BlockStream()->ReadByte(byte);
  EXPECT_EQ(byte, 3);
  // A failed open also drops the resource that was open before, so the stream does not go on
  // serving Snd_C.ogg.
  EXPECT_FALSE(resources.OpenStream(session.names.IdByName("Missing")));
  EXPECT_EQ(resources.BlockStream()->CurrentId(), kNoResource);
  resources.CloseReadFile();
  resources.CloseWriteFile();
}

TEST(ResourceServer, DeletingItLeavesTheArchiveOpen) {
  ArchiveSession session(SampleArchive());
  ASSERT_TRUE(session.resources->OpenStream(session.names.IdByName("Snd_A.ogg")));
  session.resources.reset();
  // Seeking and reading still work, and the first byte is the Z that begins the archive's magic.
  EXPECT_EQ(std::fseek(session.archiveStream, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(session.archiveStream), 'Z');
}

}  // namespace
