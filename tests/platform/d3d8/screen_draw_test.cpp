// Clearing, screen-space drawing, blending and alpha testing, read back from the GL.
#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

// Clears the back buffer or draws flat-coloured quads given in pixel coordinates, then compares
// chosen pixels with the expected colours. Tests start with a clear, since a pixel that nothing
// should touch is recognised by that background colour. The blending, alpha and depth tests then
// change a few states and leave the others as the fixture set them up. Full read-backs are indexed
// row by row, as y * kWidth + x.
class ScreenDrawTest : public DeviceTest {};

TEST_F(ScreenDrawTest, ClearFillsTheViewportAndOnlyTheGivenRectangles) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
  // The right and bottom edges are exclusive: this covers x 100..109 and y 50..59, so (109, 59)
  // turns red while (109, 60) and (110, 59) keep the first colour.
  const D3DRECT rect = {100, 50, 110, 60};
  ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  EXPECT_EQ(pixels[0], 0xFF102030u);
  EXPECT_EQ(pixels[50 * kWidth + 100], 0xFFFF0000u);
  EXPECT_EQ(pixels[59 * kWidth + 109], 0xFFFF0000u);
  EXPECT_EQ(pixels[60 * kWidth + 109], 0xFF102030u);
  EXPECT_EQ(pixels[59 * kWidth + 110], 0xFF102030u);
}

// Pixel centres lie on whole coordinates: a quad from 9.5 to 19.5 covers pixels 10..19.
TEST_F(ScreenDrawTest, ScreenQuadCoversExactlyItsPixels) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  DrawScreenQuad(10, 10, 20, 20, 0xFF00FF00);
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  EXPECT_EQ(pixels[10 * kWidth + 10], 0xFF00FF00u);
  EXPECT_EQ(pixels[19 * kWidth + 19], 0xFF00FF00u);
  EXPECT_EQ(pixels[9 * kWidth + 10], 0xFF000000u);
  EXPECT_EQ(pixels[10 * kWidth + 9], 0xFF000000u);
  EXPECT_EQ(pixels[20 * kWidth + 19], 0xFF000000u);
  EXPECT_EQ(pixels[19 * kWidth + 20], 0xFF000000u);
}

TEST_F(ScreenDrawTest, SourceAlphaBlendingMixesWithTheTarget) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // At stage 0 the second argument defaults to the vertex's diffuse colour, so the quad's own 0x40
  // reaches the blender.
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  DrawScreenQuad(0, 0, 10, 10, 0x40FF0000);
  // 0x40 / 255 of red over blue.
  const D3DCOLOR pixel = BackBufferPixel(5, 5);
  // Red is 255 * 64 / 255 = 0x40 and blue 255 * 191 / 255 = 0xBF; the tolerance of 2 allows for
  // rounding.
  EXPECT_TRUE(ColourNear(pixel, 0xFF4000BF, 2));
}

TEST_F(ScreenDrawTest, AlphaTestKeepsFragmentsAtOrAboveTheReference) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAREF, 0x77);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  DrawScreenQuad(0, 0, 10, 10, 0x77FFFFFF);
  // One step below the reference, so the whole quad is discarded and the black clear stays.
  DrawScreenQuad(10, 0, 20, 10, 0x76FFFFFF);
  EXPECT_EQ(BackBufferPixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(BackBufferPixel(15, 5), 0xFF000000u);
}

TEST_F(ScreenDrawTest, DepthTestHidesFartherQuadsAndFollowsTheWriteSwitch) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  DrawScreenQuad(0, 0, 10, 10, 0xFFFF0000, 0.3f);
  // Drawn last but farther away, so only the depth comparison can keep it from covering the red
  // quad.
  DrawScreenQuad(0, 0, 10, 10, 0xFF00FF00, 0.6f);
  EXPECT_EQ(BackBufferPixel(5, 5), 0xFFFF0000u);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  // Uses columns still at the cleared depth of 1.0. With writes off this quad leaves that depth in
  // place, so the 0.6 quad after it passes.
  DrawScreenQuad(20, 0, 30, 10, 0xFFFF0000, 0.3f);
  DrawScreenQuad(20, 0, 30, 10, 0xFF00FF00, 0.6f);
  EXPECT_EQ(BackBufferPixel(25, 5), 0xFF00FF00u);
}

}  // namespace
}  // namespace d3d8_test
