/*
 * Checks three graphics helpers against a real Direct3D 8 device: the table of frame rectangles
 * cut from a texture, the scaled screenshot saved as a BMP, and the choice of an alpha texture
 * format. FrameRects and Screenshot are aliases of one device fixture, so they share its setup
 * while their results are listed under separate names. The screenshot is judged by decoding the
 * written file byte by byte, without the code that produced it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GraphDeviceTest.h"
#include "Kernel/ZR_FrameRects.h"
#include "Kernel/ZR_HeldInterface.h"
#include "Kernel/ZR_Screenshot.h"
#include "fixtures/ScratchDirectory.h"

namespace {

using FrameRects = GraphDeviceTest;
using Screenshot = GraphDeviceTest;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(FrameRects, RowByRowOverTheTopLevel) {
  HeldInterface<IDirect3DTexture8> texture;
  ASSERT_EQ(D3DXCreateTexture(device_, 256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out()),
            D3D_OK);
  // The arguments after the texture are frame count, columns and rows. Six frames in a 4 x 2 grid
  // fill the first row and half of the second, so frame 4 starts again at the left edge.
  std::vector<RECT> grid = MakeFrameRects(texture.Get(), 6, 4, 2);
  ASSERT_EQ(grid.size(), 6u);
  EXPECT_TRUE(SameRect(grid[0], {0, 0, 64, 64}));
  EXPECT_TRUE(SameRect(grid[3], {192, 0, 256, 64}));
  EXPECT_TRUE(SameRect(grid[4], {0, 64, 64, 128}));
  EXPECT_TRUE(SameRect(grid[5], {64, 64, 128, 128}));

  // 256 / 3 = 85.33: each edge is truncated on its own, so the frames differ by a pixel.
  std::vector<RECT> thirds = MakeFrameRects(texture.Get(), 3, 3, 1);
  ASSERT_EQ(thirds.size(), 3u);
  EXPECT_TRUE(SameRect(thirds[0], {0, 0, 85, 128}));
  EXPECT_TRUE(SameRect(thirds[1], {85, 0, 170, 128}));
  // The last edge is 3 * 256 / 3 = 256 exactly, so this frame is 86 wide and no column is lost.
  // Adding up a truncated width of 85 would stop at 255.
  EXPECT_TRUE(SameRect(thirds[2], {170, 0, 256, 128}));
}

TEST_F(FrameRects, NoTableForNoTextureOrAnEmptyOrOverfullGrid) {
  HeldInterface<IDirect3DTexture8> texture;
  ASSERT_EQ(D3DXCreateTexture(device_, 64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out()),
            D3D_OK);
  EXPECT_TRUE(MakeFrameRects(nullptr, 1, 1, 1).empty());
  EXPECT_TRUE(MakeFrameRects(texture.Get(), 0, 1, 1).empty());
  EXPECT_TRUE(MakeFrameRects(texture.Get(), -1, 1, 1).empty());
  EXPECT_TRUE(MakeFrameRects(texture.Get(), 1, 0, 1).empty());
  EXPECT_TRUE(MakeFrameRects(texture.Get(), 1, 1, 0).empty());
  EXPECT_TRUE(MakeFrameRects(texture.Get(), 5, 2, 2).empty());
  // A completely full grid is still valid; five frames in the same four cells are refused just
  // above.
  EXPECT_EQ(MakeFrameRects(texture.Get(), 4, 2, 2).size(), 4u);
}

// BMP numbers are little-endian, so the loop starts from the highest byte: FA 00 00 00 becomes
// 250. The cast keeps bytes above 0x7F from being sign-extended where char is signed.
std::uint32_t ReadU32(const std::vector<char>& bytes, size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The BMP file's pixel at (x, y) from the top, as 0xRRGGBB; 24-bit rows are stored
// bottom-up, padded to four bytes.
std::uint32_t BmpPixel(const std::vector<char>& bytes, std::uint32_t x, std::uint32_t y) {
  const std::uint32_t width = ReadU32(bytes, 18), height = ReadU32(bytes, 22);
  // A row of 250 pixels takes 750 bytes and is padded to 752. In a picture 200 high, y = 100 is
  // stored row 99, so its pixels start 99 * 752 bytes into the data.
  const std::uint32_t pitch = (width * 3 + 3) & ~3u;
  const size_t at = ReadU32(bytes, 10) + size_t{height - 1 - y} * pitch + x * 3;
  return static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint8_t>(bytes[at]);
}

TEST_F(Screenshot, SavesTheBackBufferScaledDown) {
  Clear(0xFF0000FF);
  // Only the left part is painted red over the blue, so a mirrored picture or swapped colour
  // channels would show up in the samples below.
  D3DRECT left{0, 0, 400, 600};
  ASSERT_EQ(device_->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
  fixtures::ScratchDirectory scratch;
  const std::string path = (scratch.path() / "ScrLevel_1.bmp").string();
  ASSERT_EQ(SaveScreenshotBmp(250, 200, path.c_str()), D3D_OK);

  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The two BMP headers take 14 + 40 = 54 bytes, so the header fields read below are certain to be
  // inside the buffer.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(ReadU32(bytes, 18), 250u);
  EXPECT_EQ(ReadU32(bytes, 22), 200u);
  // The samples lie near opposite side edges, away from the border between the colours, and the
  // tolerance of 8 allows for rounding in the scaling.
  EXPECT_TRUE(ColourNear(BmpPixel(bytes, 10, 100), 0xFF0000, 8));
  EXPECT_TRUE(ColourNear(BmpPixel(bytes, 240, 100), 0x0000FF, 8));
}

TEST_F(Screenshot, FailsWithoutTheFramesDevice) {
  // The fixture's device still exists; only the frame's pointer to it is cleared, which shows that
  // the screenshot goes through the frame.
  frame_.m_pDevice = nullptr;
  EXPECT_EQ(SaveScreenshotBmp(250, 200, "never.bmp"), D3DERR_INVALIDCALL);
}

TEST(ScreenshotWithoutDevice, FailsWithoutWriting) {
  EXPECT_EQ(SaveScreenshotBmp(250, 200, "never.bmp"), D3DERR_INVALIDCALL);
}

TEST(AlphaTextureFormat, OurDirect3DTakesTheFirstChoice) {
  IDirect3D8* direct3d = GraphDeviceTest::Direct3D();
  ASSERT_NE(direct3d, nullptr);
  // Direct3D 8 reports texture format support relative to a display format, so the current desktop
  // mode is queried first.
  D3DDISPLAYMODE desktop{};
  ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
  EXPECT_EQ(ChooseAlphaTextureFormat(direct3d, desktop.Format), D3DFMT_A4R4G4B4);
}

}  // namespace
