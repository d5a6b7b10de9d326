/*
 * Checks the state CZR_Quad keeps on the CPU, with no device involved. The mode decides which
 * corners the setters write: mode 0 uses the screen corners, while the tests of modes 1 and 2 read
 * the world corners. Corners run around the rectangle from the origin: 0, then 1 along the width,
 * 2 opposite the origin and 3 along the height.
 */
#include "Kernel/ZR_Quad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The mode, colour, corners and user value are changed first, so that the values found afterwards
// come from Reset. The quad's colour becomes white while the diffuse of its corners becomes 0.
TEST(Quad, ResetGivesAnEmptyWhiteScreenQuad) {
  CZR_Quad quad;
  quad.SetMode(1);
  quad.SetRect(0x10203040, 1, 2, 3, 4, 5, 6);
  quad.Reset();
  EXPECT_EQ(quad.Mode(), 0);
  EXPECT_EQ(quad.Color(), 0xFFFFFFFFu);
  EXPECT_EQ(quad.Material().Power, 100.0f);
  EXPECT_EQ(quad.Material().Diffuse.a, 0.0f);
  EXPECT_EQ(quad.UserValue(), 0u);
  EXPECT_EQ(quad.GetTexture(), nullptr);
  EXPECT_EQ(quad.Width(), 0.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.ScreenCorner(i).diffuse, 0u);
    EXPECT_EQ(quad.WorldCorner(i).x, 0.0f);
  }
}

TEST(Quad, ARectPlacedElsewhereKeepsItsTextureCoordinatesAndColours) {
  CZR_Quad quad;
  quad.SetRect(0x80FF0000, 10, 20, 0.5f, 100, 50, 77);
  quad.SetPosition(1, 2, 3);
  // The size set by SetRect is kept: 1 + 100 = 101 and 2 + 50 = 52.
  const float expected[4][4] = {{1, 2, 0, 0}, {101, 2, 1, 0}, {101, 52, 1, 1}, {1, 52, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QuadScreenVertex& corner = quad.ScreenCorner(i);
    EXPECT_EQ(corner.x, expected[i][0]);
    EXPECT_EQ(corner.y, expected[i][1]);
    EXPECT_EQ(corner.z, 3.0f);
    EXPECT_EQ(corner.rhw, 1.0f);
    EXPECT_EQ(corner.u, expected[i][2]);
    EXPECT_EQ(corner.v, expected[i][3]);
    EXPECT_EQ(corner.diffuse, 0x80FF0000u);
  }
  EXPECT_EQ(quad.UserValue(), 77u);
  // The world corners are not the screen quad's.
  EXPECT_EQ(quad.WorldCorner(1).x, 0.0f);
}

TEST(Quad, SizesMoveTheFarCorners) {
  CZR_Quad quad;
  quad.SetMode(2);
  quad.SetRect(0xFFFFFFFF, 0, 0, 0, 10, 10, 0);
  // Corner 0 is pulled away from the rectangle so that the results show which corner each
  // coordinate is derived from.
  quad.SetCornerPosition(0, 1, 1, 4);
  quad.SetSize(3, 5);
  EXPECT_EQ(quad.GetCornerX(1), 4.0f);  // corner 0's x + 3
  EXPECT_EQ(quad.GetCornerY(1), 0.0f);
  EXPECT_EQ(quad.GetCornerX(2), 3.0f);  // corner 3's x + 3
  EXPECT_EQ(quad.GetCornerY(2), 5.0f);  // corner 1's y + 5
  EXPECT_EQ(quad.GetCornerY(3), 6.0f);  // corner 0's y + 5
  // The depth of corner 0 is copied to the other three.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(quad.GetCornerZ(i), 4.0f);
  quad.Move(1, 1, 1);
  EXPECT_EQ(quad.GetCornerX(0), 2.0f);
  // The returned pointer leads to the corner's coordinates, with y at index 1. That y was 6, Move
  // made it 7, and this takes it back to 6.
  float* corner = quad.MoveCorner(3, 0, -1, 0);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner[1], 6.0f);
  EXPECT_EQ(quad.WorldCorner(3).y, 6.0f);
}

TEST(Quad, CornerIndicesOutsideTheFourAreIgnored) {
  CZR_Quad quad;
  quad.SetRect(0xFF00FF00, 0, 0, 0, 1, 1, 0);
  for (int index : {-1, 4, 1000}) {
    SCOPED_TRACE(index);
    quad.SetCorner(index, 9, 9, 9, 0, 9, 9);
    quad.SetCornerPosition(index, 9, 9, 9);
    EXPECT_EQ(quad.MoveCorner(index, 1, 1, 1), nullptr);
    EXPECT_EQ(quad.GetCornerX(index), 0.0f);
    EXPECT_EQ(quad.GetCornerY(index), 0.0f);
    EXPECT_EQ(quad.GetCornerZ(index), 0.0f);
  }
  EXPECT_EQ(quad.ScreenCorner(3).x, 0.0f);
  EXPECT_EQ(quad.ScreenCorner(0).diffuse, 0xFF00FF00u);
}

TEST(Quad, AColourKeepsEachCornersAlpha) {
  CZR_Quad quad;
  quad.SetMode(1);
  // The corners get the alphas 0x00, 0x40, 0x80 and 0xC0, so a shared alpha written over them
  // would be noticed.
  for (int i = 0; i < 4; ++i) quad.SetCorner(i, 0, 0, 0, static_cast<D3DCOLOR>(i * 0x40) << 24 | 0x123456, 0, 0);
  quad.SetColor(0x00FF8000);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(quad.WorldCorner(i).diffuse, static_cast<D3DCOLOR>(i * 0x40) << 24 | 0xFF8000);
  EXPECT_EQ(quad.Color(), 0x00FF8000u);
  // Outside mode 0 the colour also goes into the emissive material, each channel divided by 255:
  // 0xFF gives 1 and 0x80 gives 128 / 255.
  EXPECT_EQ(quad.Material().Emissive.r, 1.0f);
  EXPECT_FLOAT_EQ(quad.Material().Emissive.g, 128 / 255.0f);
  EXPECT_EQ(quad.Material().Emissive.b, 0.0f);

  // A new quad is in mode 0, where SetColor leaves the emissive material alone.
  CZR_Quad screen;
  screen.SetColor(0x00FF8000);
  EXPECT_EQ(screen.Material().Emissive.r, 0.0f);
}

// The factor replaces the corner alpha and does not scale it: 0.5 * 255 = 127.5 is cut to 127,
// whatever the 0x80 set before. NaN has to end as 0, like a negative factor.
TEST(Quad, OpacityIsClampedToZeroAndOne) {
  const struct {
    float factor;
    std::uint8_t alpha;
    float material;
  } cases[] = {
      {-0.5f, 0, 0.0f},
      {0.5f, 127, 0.5f},
      {1.0f, 255, 1.0f},
      // Past 1 the byte would wrap to nearly transparent.
      {1.5f, 255, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    CZR_Quad quad;
    quad.SetRect(0x80123456, 0, 0, 0, 1, 1, 0);
    quad.SetOpacity(c.factor);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quad.ScreenCorner(i).diffuse, static_cast<D3DCOLOR>(c.alpha) << 24 | 0x123456);
    EXPECT_EQ(quad.Material().Diffuse.a, c.material);
    EXPECT_EQ(quad.Material().Ambient.a, c.material);
    EXPECT_EQ(quad.Material().Emissive.a, c.material);
  }
}

}  // namespace
