/*
 * Checks the parameter blocks behind objects and sprites: their starting values, changes made
 * through accessors, positions summed over parents, and loading and saving through an archive. A
 * block opens with its size and kind. An object's is 56 bytes of kind 6; a sprite's is 72 bytes of
 * kind 7 and carries 16 more bytes behind the part they share.
 */
#include "Kernel/ZR_Object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ArchiveSession.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Sprite.h"
#include "formats/ByteWriter.h"
#include "formats/Payloads.h"

namespace {

using formats::ArchiveWriter;
using formats::ByteWriter;

// The fields of a kind-7 block after its size and kind.
std::vector<std::uint8_t> SpriteFields() {
  // Nine floats and seven integers make 64 bytes, 72 with size and kind. The shared 56 bytes end
  // after the third integer, so the sprite's own part begins with the ID 0x00010002.
  ByteWriter fields;
  fields.F32(10).F32(20).F32(0).F32(0.5f).F32(0).F32(0).F32(1).F32(1).F32(1);
  fields.I32(32).I32(16).I32(0).I32(0x00010002).I32(4).U32(0x80FFFFFF).U32(0);
  return fields.bytes();
}

struct BlockSession : ArchiveSession {
  // Writer is static because it runs before the base class has been constructed.
  BlockSession() : ArchiveSession(Writer()) {}
  static ArchiveWriter Writer() {
    ArchiveWriter writer;
    writer.Group("Blocks", 1, "Blocks");
    writer.Loose("Sprite.blk", formats::ParamBlockBytes(7, SpriteFields()));
    // Empty, but it has to exist as an entry so that the save test has an ID to open for writing.
    writer.Loose("Saved.blk", {});
    return writer;
  }
  std::vector<std::uint8_t> LooseBytes(const char* name) const {
    std::ifstream in(scratch.path() / "SRC_Resource" / "Blocks" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST(Object, StartsAsAnEmptyKindSixBlockAndAges) {
  CZR_Object object(nullptr);
  EXPECT_EQ(object.Block()->size, 56u);
  EXPECT_EQ(object.Block()->kind, 6u);
  EXPECT_EQ(*object.GetWidth(), 0);
  EXPECT_EQ(object.TextureOverride(), nullptr);
  EXPECT_TRUE(object.Update(16.5f));
  object.Update(10.0f);
  EXPECT_EQ(object.Age(), 26.5f);
}

TEST(Object, WorldPositionAddsTheParentChain) {
  CZR_Object root(nullptr);
  CZR_Object parent(&root);
  CZR_Sprite child(&parent);
  root.Block()->position[2] = 1;
  parent.Block()->position[0] = 100;
  parent.Block()->position[1] = 100;
  parent.Block()->position[2] = 4;
  child.Block()->position[0] = 10;
  child.Block()->position[1] = 20;
  float world[3];
  // The child's own depth is 0, the parent adds 4 and the root 1, which makes 5.
  child.GetWorldPosition(world);
  EXPECT_EQ(world[0], 110.0f);
  EXPECT_EQ(world[1], 120.0f);
  EXPECT_EQ(world[2], 5.0f);
}

TEST(Sprite, StartsAsAKindSevenBlockInOpaqueWhite) {
  CZR_Sprite sprite(nullptr);
  EXPECT_EQ(sprite.Block()->size, 72u);
  EXPECT_EQ(sprite.Block()->kind, 7u);
  EXPECT_EQ(sprite.BlockCapacity(), 72u);
  EXPECT_EQ(*sprite.GetId(), -1);
  EXPECT_EQ(*sprite.GetFrames(), 1);
  EXPECT_EQ(*sprite.GetColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(sprite.m_visible);
  EXPECT_EQ(sprite.m_scaleX, 1.0f);
  EXPECT_TRUE(sprite.FrameRects().empty());
}

TEST(Sprite, ColourOperationsKeepTheOtherPart) {
  CZR_Sprite sprite(nullptr);
  *sprite.GetColor() = 0x80FFFFFF;
  sprite.SetRGB(0x00FF0000);
  EXPECT_EQ(*sprite.GetColor(), 0x80FF0000u);
  sprite.SetAlpha(0x40);
  EXPECT_EQ(*sprite.GetColor(), 0x40FF0000u);
  EXPECT_EQ(sprite.GetRGB(), 0x00FF0000u);
  EXPECT_EQ(sprite.GetAlpha(), 0x40);
  // The top byte of the argument is merged into the alpha, here 0x40 with 0x01 to 0x41, so it must
  // be zero if the alpha is to stay as it is.
  sprite.SetRGB(0x01000000);
  EXPECT_EQ(sprite.GetAlpha(), 0x41);
}

TEST(Sprite, LoadsItsBlockAndSavesTheRootPart) {
  BlockSession session;
  CZR_Sprite sprite(nullptr);
  ASSERT_TRUE(session.resources->OpenStream(session.names.IdByName("Sprite.blk")));
  sprite.Load(session.resources.get());
  EXPECT_EQ(sprite.Block()->position[1], 20.0f);
  EXPECT_EQ(sprite.Block()->angles[0], 0.5f);
  EXPECT_EQ(*sprite.GetHeight(), 16);
  EXPECT_EQ(*sprite.GetId(), 0x00010002);
  EXPECT_EQ(*sprite.GetFrames(), 4);
  EXPECT_EQ(sprite.GetAlpha(), 0x80);

  ASSERT_TRUE(session.resources->BlockStream()->OpenWrite(session.names.IdByName("Saved.blk")));
  sprite.Save(session.resources.get());
  // The file has to be closed before it is read back, or written bytes could still be waiting in a
  // buffer.
  session.resources->CloseWriteFile();
  std::vector<std::uint8_t> saved = session.LooseBytes("Saved.blk");
  std::vector<std::uint8_t> expected = formats::ParamBlockBytes(7, SpriteFields());
  // Save writes only the shared 56 bytes and puts that size in the header, while the kind stays 7.
  // The size is stored low byte first, so changing byte 0 from 72 to 56 is enough.
  expected.resize(56);
  expected[0] = 56;
  EXPECT_EQ(saved, expected);
}

TEST(Object, ABlockLargerThanTheObjectsIsAReadFailure) {
  BlockSession session;
  CZR_Object object(nullptr);
  ASSERT_TRUE(session.resources->OpenStream(session.names.IdByName("Sprite.blk")));
  try {
    object.Load(session.resources.get());
    ADD_FAILURE() << "a 72-byte block was read into a 56-byte one";
  } catch (const CZR_FatalExeption& e) {
    EXPECT_EQ(e.Message().value_or(""), "Ошибка при чтении из файла Sprite.blk");
  }
  // The failed load must leave the object's own header untouched, not overwritten with the
  // sprite's 72 and 7.
  EXPECT_EQ(object.Block()->size, 56u);
  EXPECT_EQ(object.Block()->kind, 6u);
}

}  // namespace
