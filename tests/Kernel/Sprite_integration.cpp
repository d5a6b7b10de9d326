/*
 * Binds sprites to textures written into a small archive, draws them on a device and compares the
 * pixels read back. The fixture opens the archive and passes its frame to Show before each test,
 * and DrawFrame leaves a copy of the back buffer for At and AllBlack to read. Binding comes before
 * drawing, because it cuts the texture into frame rectangles and sets the scale. Two tests stop at
 * that bound state; the other three judge by the colours on the screen.
 */
#include "Kernel/ZR_Sprite.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "ArchiveSession.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "formats/TextureWriter.h"

namespace {

using formats::TextureRecordBytes;
using formats::TgaBytes;

// The index is also the band's frame number. White, frame 2, shows a tint unchanged, while red
// tinted with 0x00FF00 would come out black.
constexpr std::uint32_t kBandColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu, 0xFF0000FFu};
constexpr std::uint32_t kYellow = 0xFFFFFF00u;

// Four bands of 64 x 64 pixels side by side, and a 64 x 64 yellow picture.
formats::ArchiveWriter SpriteArchive() {
  std::vector<std::uint32_t> bands;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) bands.push_back(kBandColours[x / 64]);
  }
  formats::ArchiveWriter writer;
  // Group order gives the first number of a resource ID and entry order the second, so the bitmap
  // IDs (0, 0) and (0, 1) below depend on Images being written first.
  writer.Group("Images", 1);
  writer.Entry("bands.tga", TgaBytes(256, 64, 24, bands));
  writer.Entry("yellow.tga", TgaBytes(64, 64, 24, std::vector<std::uint32_t>(64 * 64, kYellow)));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Bands.tex",
               TextureRecordBytes({.bitmapId = MakeResourceID(0, 0), .flags = kTextureForceA8R8G8B8}));
  writer.Entry("T_Yellow.tex",
               TextureRecordBytes({.bitmapId = MakeResourceID(0, 1), .flags = kTextureForceA8R8G8B8}));
  return writer;
}

class SpriteDraw : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<ArchiveSession>(SpriteArchive());
    Show(session_->frame);
  }
  void TearDown() override {
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  // A sprite of the band texture at (x, y), each frame drawn 32 x 32.
  std::unique_ptr<CZR_Sprite> BandSprite(CZR_Object* parent, float x, float y) {
    auto sprite = std::make_unique<CZR_Sprite>(parent);
    *sprite->GetId() = session_->names.IdByName("T_Bands.tex");
    *sprite->GetFrames() = 4;
    *sprite->GetWidth() = 32;
    *sprite->GetHeight() = 32;
    sprite->Block()->position[0] = x;
    sprite->Block()->position[1] = y;
    // Binding works from the ID, frame count and size set above, so it comes last: 256 / 4 gives
    // frames 64 wide, and 32 / 64 the scale 0.5.
    sprite->BindTexture(session_->resources.get());
    return sprite;
  }

  // One frame's drawing: the scene, the sprite batch, the sprites in order.
  void DrawFrame(std::initializer_list<CZR_Sprite*> sprites) {
    Clear(0xFF000000u);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(GlobalFrame->m_pSprite->Begin(), D3D_OK);
    for (CZR_Sprite* sprite : sprites) sprite->Draw();
    // The batch has to be ended inside the scene, since ending it sends out the sprites still
    // queued.
    ASSERT_EQ(GlobalFrame->m_pSprite->End(), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    UINT width = 0;
    pixels_ = BackBuffer(&width);
    ASSERT_EQ(width, 800u);
  }

  std::uint32_t At(int x, int y) const { return pixels_[y * 800 + x] & 0xFFFFFFu; }
  bool AllBlack() const {
    for (std::uint32_t pixel : pixels_) {
      if (pixel & 0xFFFFFFu) return false;
    }
    return true;
  }

  std::unique_ptr<ArchiveSession> session_;
  std::vector<std::uint32_t> pixels_;
};

bool Rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

TEST_F(SpriteDraw, BindCutsFramesAndScalesOneFrameToTheBlockSize) {
  auto sprite = BandSprite(nullptr, 0, 0);
  ASSERT_EQ(sprite->FrameRects().size(), 4u);
  EXPECT_TRUE(Rect(sprite->FrameRects()[1], 64, 0, 128, 64));
  EXPECT_TRUE(Rect(sprite->FrameRects()[3], 192, 0, 256, 64));
  EXPECT_EQ(sprite->m_scaleX, 0.5f);
  EXPECT_EQ(sprite->m_scaleY, 0.5f);
  EXPECT_EQ(sprite->Texture(), session_->resources->GetTexture(*sprite->GetId()));

  struct Case {
    std::int32_t id;
    std::int32_t frames;
  };
  const ResourceID bands = *sprite->GetId();
  // 257 frames are one more than the texture has pixels across, which leaves no whole pixel for
  // each. Entry 9 of group 1 does not exist, as that group has two entries.
  const Case unframed[] = {{-1, 4}, {0, 4}, {bands, 0}, {bands, 257}, {MakeResourceID(1, 9), 4}};
  for (const Case& c : unframed) {
    *sprite->GetId() = bands;
    *sprite->GetFrames() = 4;
    // Each case starts from a good bind, so an empty list proves that the second bind dropped the
    // old rectangles.
    sprite->BindTexture(session_->resources.get());
    ASSERT_FALSE(sprite->FrameRects().empty());
    *sprite->GetId() = c.id;
    *sprite->GetFrames() = c.frames;
    sprite->BindTexture(session_->resources.get());
    EXPECT_TRUE(sprite->FrameRects().empty()) << c.id << " with " << c.frames << " frames";
  }
}

TEST_F(SpriteDraw, ReloadFetchesTheRecordAgainOnlyWhenFramed) {
  auto sprite = BandSprite(nullptr, 0, 0);
  TextureRecord* record = sprite->Texture();
  session_->resources->GraphServer()->ReleaseTexture(record);
  ASSERT_FALSE(record->IsLoaded());
  sprite->ReloadTexture(session_->resources.get());
  EXPECT_EQ(sprite->Texture(), record);
  EXPECT_TRUE(record->IsLoaded());
  EXPECT_EQ(sprite->FrameRects().size(), 4u);
  EXPECT_EQ(sprite->m_scaleX, 0.5f);

  // This sprite has an ID but was never bound, so it has no frames and the reload must leave it
  // without a texture.
  CZR_Sprite unbound(nullptr);
  *unbound.GetId() = *sprite->GetId();
  unbound.ReloadTexture(session_->resources.get());
  EXPECT_EQ(unbound.Texture(), nullptr);
}

TEST_F(SpriteDraw, DrawsTheCurrentFrameAtTheWorldPositionInItsColour) {
  CZR_Object parent(nullptr);
  parent.Block()->position[0] = 100;
  auto red = BandSprite(&parent, 0, 50);
  // World x is the parent's 100 plus the sprite's own 100, so this one starts at 200.
  auto green = BandSprite(&parent, 100, 50);
  green->m_frameIndex = 2;
  green->SetRGB(0x00FF00);
  auto halfBlue = BandSprite(&parent, 200, 50);
  halfBlue->m_frameIndex = 3;
  halfBlue->SetAlpha(0x80);
  DrawFrame({red.get(), green.get(), halfBlue.get()});

  // A 32 x 32 frame at (100, 50) ends at (131, 81), so 132, 82 and 99 lie just outside it.
  EXPECT_TRUE(ColourNear(At(100, 50), 0xFF0000, 2));
  EXPECT_TRUE(ColourNear(At(131, 81), 0xFF0000, 2));
  EXPECT_TRUE(ColourNear(At(132, 50), 0, 2));
  EXPECT_TRUE(ColourNear(At(100, 82), 0, 2));
  EXPECT_TRUE(ColourNear(At(99, 50), 0, 2));
  EXPECT_TRUE(ColourNear(At(200, 50), 0x00FF00, 2));
  EXPECT_TRUE(ColourNear(At(231, 81), 0x00FF00, 2));
  // Blue 255 at alpha 128 over black gives 255 * 128 / 255 = 128, which is 0x80.
  EXPECT_TRUE(ColourNear(At(300, 60), 0x000080, 3));
}

TEST_F(SpriteDraw, DrawsNothingInvisibleOutOfItsFramesOrWithoutTexture) {
  auto invisible = BandSprite(nullptr, 10, 10);
  invisible->m_visible = false;
  // With a picture and the full-screen flag set as well, the sprite stays hidden only if
  // visibility outranks both.
  invisible->m_pPicture = session_->resources->GetTexture(session_->names.IdByName("T_Yellow.tex"));
  invisible->m_fullScreen = true;
  auto pastTheFrames = BandSprite(nullptr, 100, 10);
  pastTheFrames->m_frameIndex = 4;
  auto beforeTheFrames = BandSprite(nullptr, 200, 10);
  beforeTheFrames->m_frameIndex = -1;
  CZR_Sprite untextured(nullptr);
  untextured.BindTexture(session_->resources.get());
  CZR_Sprite fullScreenWithoutPicture(nullptr);
  fullScreenWithoutPicture.m_fullScreen = true;
  DrawFrame(
      {invisible.get(), pastTheFrames.get(), beforeTheFrames.get(), &untextured, &fullScreenWithoutPicture});
  EXPECT_TRUE(AllBlack());
}

TEST_F(SpriteDraw, APictureComesBeforeTheTextureAndFullScreenCoversTheScreen) {
  TextureRecord* yellow = session_->resources->GetTexture(session_->names.IdByName("T_Yellow.tex"));
  auto sprite = BandSprite(nullptr, 200, 100);
  sprite->m_pPicture = yellow;
  DrawFrame({sprite.get()});
  EXPECT_TRUE(ColourNear(At(200, 100), 0xFFFF00, 2));
  // The picture covers 60 x 45 pixels here, not the 32 x 32 of a band frame, which would have
  // ended at x 231.
  EXPECT_TRUE(ColourNear(At(259, 144), 0xFFFF00, 2));
  EXPECT_TRUE(ColourNear(At(260, 100), 0, 2));
  EXPECT_TRUE(ColourNear(At(200, 145), 0, 2));

  sprite->m_fullScreen = true;
  // Yellow times a blue tint would be black, so the yellow below shows that the full-screen
  // picture ignores the tint, and pixel (0, 0) that it ignores the position.
  sprite->SetRGB(0x0000FF);
  DrawFrame({sprite.get()});
  EXPECT_TRUE(ColourNear(At(0, 0), 0xFFFF00, 2));
  EXPECT_TRUE(ColourNear(At(799, 599), 0xFFFF00, 2));
  EXPECT_TRUE(ColourNear(At(400, 300), 0xFFFF00, 2));
}

}  // namespace
