// Textures written through their locks and sampled back, copies between surfaces, and
// render-target textures.
#include <cstring>

#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

// Fills textures through locks, surface copies or rendering, then draws them as screen quads and
// checks the resulting colours; one test checks mip level sizes and reference counts instead. The
// format and copy tests share a helper that renders into a temporary target with alpha and reads
// it back, while the orientation test draws onto the back buffer. Surfaces and textures are
// reference counted, so what a test or helper obtains it also releases, and a changed render
// target is put back before its surface is let go.
class TextureTest : public DeviceTest {
 protected:
  // Draws the texture over pixels 0..width-1 x 0..height-1 of an A8R8G8B8 render target
  // (so alpha survives) and reads that target back.
  std::vector<D3DCOLOR> SampleThroughRenderTarget(IDirect3DTexture8* texture, UINT width, UINT height) {
    IDirect3DTexture8* target = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target), D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    IDirect3DSurface8* back = nullptr;
    // Returns a counted reference, needed to restore the target below and released after that.
    device_->GetRenderTarget(&back);
    EXPECT_EQ(device_->SetRenderTarget(surface, nullptr), D3D_OK);
    device_->SetTexture(0, texture);
    // The quad is as large as the target and white, so with a texture of the same size each pixel
    // shows one texel unchanged.
    DrawScreenQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFFFFFF);
    device_->SetTexture(0, nullptr);
    std::vector<D3DCOLOR> pixels = ReadSurface(surface);
    device_->SetRenderTarget(back, nullptr);
    back->Release();
    surface->Release();
    target->Release();
    return pixels;
  }
};

// Raw pixels in each format and the colours they stand for.
struct FormatCase {
  D3DFORMAT format;
  // Four texels in row order; the 16-bit formats use only the low half of each value.
  uint32_t raw[4];
  D3DCOLOR expected[4];
};

TEST_F(TextureTest, EachFormatSamplesBackWhatWasWritten) {
  // Narrow channels widen to 8 bits over their full range. In R5G6B5, 0x8410 holds 16, 32, 16: 16
  // * 255 / 31 gives 0x84 and 32 * 255 / 63 gives 0x82. A 4-bit digit simply repeats, 0x8 to 0x88.
  // Formats without alpha read as opaque whatever their unused bits hold, as 0x12000000 shows.
  const FormatCase cases[] = {
      {D3DFMT_A8R8G8B8, {0x80FF4020, 0xFF000000, 0x00FFFFFF, 0x7F123456},
       {0x80FF4020, 0xFF000000, 0x00FFFFFF, 0x7F123456}},
      {D3DFMT_X8R8G8B8, {0x00123456, 0x00FF0000, 0x12000000, 0x0000FFFF},
       {0xFF123456, 0xFFFF0000, 0xFF000000, 0xFF00FFFF}},
      {D3DFMT_R5G6B5, {0xF800, 0x07E0, 0x001F, 0x8410}, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
      {D3DFMT_A1R5G5B5, {0x7C00, 0x83E0, 0x801F, 0x0000}, {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}},
      {D3DFMT_A4R4G4B4, {0x8421, 0xF000, 0x0FFF, 0x7A5C}, {0x88442211, 0xFF000000, 0x00FFFFFF, 0x77AA55CC}},
      {D3DFMT_A8R3G3B2, {0x80E0, 0x401C, 0xFF03, 0x00FF}, {0x80FF0000, 0x4000FF00, 0xFF0000FF, 0x00FFFFFF}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const UINT bytes = c.format == D3DFMT_A8R8G8B8 || c.format == D3DFMT_X8R8G8B8 ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
      // Rows are stepped by Pitch, which may exceed the bytes of two texels. Texel 3 goes to row
      // 1, column 1. Copying the first bytes of a uint32_t takes its low half on a little-endian
      // machine.
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + (i / 2) * locked.Pitch + (i % 2) * bytes,
                  &c.raw[i], bytes);
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    const std::vector<D3DCOLOR> sampled = SampleThroughRenderTarget(texture, 2, 2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ColourNear(sampled[i], c.expected[i], 1)) << i;
    texture->Release();
  }
}

TEST_F(TextureTest, MipChainLevelsHalveDownToOnePixel) {
  IDirect3DTexture8* texture = nullptr;
  // A level count of 0 asks for the full chain: 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1, which makes
  // seven. The height stays at 1 while the width goes on halving.
  ASSERT_EQ(device_->CreateTexture(64, 16, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), D3D_OK);
  EXPECT_EQ(texture->GetLevelCount(), 7u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(texture->GetLevelDesc(3, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 8u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  ASSERT_EQ(texture->GetLevelDesc(6, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Height, 1u);
  EXPECT_EQ(texture->GetLevelDesc(7, &desc), D3DERR_INVALIDCALL);
  // A level's surface shares the texture's count.
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(2, &level), D3D_OK);
  // The level's reference keeps the texture alive here, so one remains; releasing the level brings
  // the shared count to 0.
  EXPECT_EQ(texture->Release(), 1u);
  EXPECT_EQ(level->Release(), 0u);
}

TEST_F(TextureTest, CopyRectsMovesSubRectanglesAndRefusesOnesOutside) {
  IDirect3DSurface8* source = nullptr;
  IDirect3DSurface8* dest = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &source), D3D_OK);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  texture->GetSurfaceLevel(0, &dest);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
  // Each pixel records where it came from, y in green and x in blue, so a copied pixel tells its
  // source position.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
          0xFF000000u | (y << 8) | x;
  source->UnlockRect();

  // The 2x2 block at (1, 1) goes to (0, 2), so source (2, 2) lands on (1, 3) as 0xFF000202. The
  // single pixel at (3, 0) goes to (0, 0) as 0xFF000003.
  const RECT rects[2] = {{1, 1, 3, 3}, {3, 0, 4, 1}};
  const POINT points[2] = {{0, 2}, {0, 0}};
  ASSERT_EQ(device_->CopyRects(source, rects, 2, dest, points), D3D_OK);
  const std::vector<D3DCOLOR> copied = SampleThroughRenderTarget(texture, 4, 4);
  EXPECT_EQ(copied[2 * 4 + 0], 0xFF000101u);
  EXPECT_EQ(copied[3 * 4 + 1], 0xFF000202u);
  EXPECT_EQ(copied[0], 0xFF000003u);

  // The right edge of 5 passes the source's width of 4.
  const RECT outside = {3, 3, 5, 4};
  EXPECT_EQ(device_->CopyRects(source, &outside, 1, dest, nullptr), D3DERR_INVALIDCALL);
  const POINT farAway = {3, 3};
  // Here the source rectangle fits, but a 2x2 block placed at (3, 3) would run past the 4x4
  // destination.
  EXPECT_EQ(device_->CopyRects(source, rects, 1, dest, &farAway), D3DERR_INVALIDCALL);
  dest->Release();
  texture->Release();
  source->Release();
}

// Geometry in the upper half of clip space lands in the target's top rows, and the target
// drawn onto the back buffer keeps it there.
TEST_F(TextureTest, RenderTargetTextureIsSampledTheRightWayUp) {
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target), D3D_OK);
  IDirect3DSurface8* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* depth = nullptr;
  device_->GetRenderTarget(&back);
  // Kept as well as the colour target, because the switch below passes no depth surface and the
  // return to the back buffer needs both.
  device_->GetDepthStencilSurface(&depth);
  ASSERT_EQ(device_->SetRenderTarget(surface, nullptr), D3D_OK);
  // Depth asked for on a target without a depth buffer: the colour is still cleared.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), D3D_OK);
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
  };
  // From y = 0 to y = 1 is the upper half of clip space, which is rows 0 and 1 of a four-row
  // target.
  const Vertex upperHalf[4] = {{-1, 0, 0.5f, 0xFFFF0000}, {1, 0, 0.5f, 0xFFFF0000},
                               {1, 1, 0.5f, 0xFFFF0000}, {-1, 1, 0.5f, 0xFFFF0000}};
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, upperHalf, sizeof(Vertex)), D3D_OK);

  // The texture must stop being the render target before it is sampled.
  ASSERT_EQ(device_->SetRenderTarget(back, depth), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, target);
  DrawScreenQuad(0, 0, 4, 4, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  // Red in rows 0 and 1 with the blue clear below means nothing was flipped; an upside-down target
  // would swap the two pairs.
  EXPECT_EQ(BackBufferPixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(1, 2), 0xFF0000FFu);
  EXPECT_EQ(BackBufferPixel(1, 3), 0xFF0000FFu);
  depth->Release();
  back->Release();
  surface->Release();
  target->Release();
}

}  // namespace
}  // namespace d3d8_test
