/*
 * Draws with the D3DX sprite, render-to-surface and font objects on the fixture's device and
 * checks the result by reading back the back buffer. The tests clear to a known colour, draw
 * inside a scene, end it and then sample pixels, so that stray drawing shows against the
 * background. Two of them also compare a DeviceSnapshot taken before the drawing with one taken
 * after it, to prove that the device state is put back. The device is shared between tests and its
 * reference count is checked in TearDown, so the objects a test creates must be released before it
 * ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Every state the 2D drawing may touch, to compare before and after.
struct DeviceSnapshot {
  // Filled in a fixed order: 15 render states, 11 states of texture stage 0, then the vertex
  // shader and the stream stride. Two snapshots are comparable because Take appends in the same
  // order each time.
  std::vector<DWORD> values;
  // This pointer and the stream below are kept as addresses to compare, not as references. They
  // stay null when nothing is bound and must not be dereferenced through the snapshot.
  IDirect3DBaseTexture8* texture = nullptr;
  IDirect3DVertexBuffer8* stream = nullptr;

  static DeviceSnapshot Take(IDirect3DDevice8* device) {
    DeviceSnapshot snapshot;
    for (D3DRENDERSTATETYPE state :
         {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE,
          D3DRS_ALPHAREF, D3DRS_ALPHAFUNC, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE, D3DRS_SPECULARENABLE,
          D3DRS_LIGHTING, D3DRS_AMBIENT, D3DRS_VERTEXBLEND, D3DRS_BLENDOP}) {
      DWORD value = 0;
      device->GetRenderState(state, &value);
      snapshot.values.push_back(value);
    }
    for (D3DTEXTURESTAGESTATETYPE state :
         {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2,
          D3DTSS_ADDRESSU, D3DTSS_ADDRESSV, D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER}) {
      DWORD value = 0;
      device->GetTextureStageState(0, state, &value);
      snapshot.values.push_back(value);
    }
    DWORD shader = 0;
    UINT stride = 0;
    device->GetVertexShader(&shader);
    device->GetTexture(0, &snapshot.texture);
    device->GetStreamSource(0, &snapshot.stream, &stride);
    snapshot.values.push_back(shader);
    snapshot.values.push_back(stride);
    // GetTexture and GetStreamSource add a reference. Giving it back at once keeps a snapshot from
    // prolonging the life of the texture or buffer, and through them of the device.
    if (snapshot.texture) snapshot.texture->Release();
    if (snapshot.stream) snapshot.stream->Release();
    return snapshot;
  }

  // Compares the values element by element and the two bindings by address, so rebinding an equal
  // but different texture counts as a change.
  bool operator==(const DeviceSnapshot&) const = default;
};

class D3dx8Drawing : public DeviceTest {
 protected:
  // An 8 x 8 texture: the left half red, the right half blue above green.
  IDirect3DTexture8* ThreeColourTexture() {
    IDirect3DTexture8* texture = nullptr;
    // The caller owns the returned texture and must release it.
    EXPECT_EQ(D3DXCreateTexture(device_, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    d3dx8::Image picture{8, 8, std::vector<uint32_t>(64)};
    for (uint32_t y = 0; y < 8; ++y) {
      for (uint32_t x = 0; x < 8; ++x) picture.At(x, y) = x < 4 ? kRed : (y < 4 ? kBlue : kGreen);
    }
    IDirect3DSurface8* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    EXPECT_EQ(d3dx8::WriteSurface(surface, RECT{0, 0, 8, 8}, picture), D3D_OK);
    // The level surface carries its own reference, which would keep the texture alive after the
    // caller's Release.
    surface->Release();
    return texture;
  }

  // States a scene might have left, none of them the sprite's own.
  void SetSceneStates(IDirect3DTexture8* texture, IDirect3DVertexBuffer8* buffer) {
    // Several values here also differ from Direct3D's defaults, such as clockwise culling, alpha
    // testing and the ADD colour operation. Code that reset the device to defaults instead of
    // restoring it would therefore fail the comparison.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device_->SetTexture(0, texture);
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // The stride of 32 follows from the vertex format: 12 bytes of position, 12 of normal and 8 of
    // texture coordinates.
    device_->SetStreamSource(0, buffer, 32);
  }
};

// The right half of the texture, scaled by 2 to 8 x 16 and turned a quarter clockwise:
// its blue top lands on the right, its green bottom on the left, over x 84..99 and y
// 50..57, at half strength over the black back buffer.
TEST_F(D3dx8Drawing, SpriteDrawsTheTransformedSourceRectangleAndRestoresState) {
  IDirect3DTexture8* texture = ThreeColourTexture();
  IDirect3DVertexBuffer8* buffer = nullptr;
  // The buffer is never filled or drawn from; it exists so that there is a stream binding to be
  // restored.
  ASSERT_EQ(device_->CreateVertexBuffer(32 * 3, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DPOOL_MANAGED, &buffer),
            D3D_OK);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0), D3D_OK);
  SetSceneStates(texture, buffer);
  // Taken after the scene states are set and before Begin, so that changes made by Begin, Draw or
  // End would all show.
  DeviceSnapshot before = DeviceSnapshot::Take(device_);

  RECT rightHalf{4, 0, 8, 8};
  D3DXVECTOR2 scale{2, 2}, move{100, 50};
  ASSERT_EQ(sprite->Begin(), D3D_OK);
  // The 4 x 8 source grows to 8 x 16. With no rotation centre the turn is about its top-left
  // corner and sends (x, y) to (-y, x), giving x -16..0 and y 0..8; the move by (100, 50) brings
  // that to x 84..100 and y 50..58. The blue half, y 0..8 before the turn, ends at x 92..100. The
  // colour's 0x80 alpha turns 0xFF into about 0x80 over black.
  EXPECT_EQ(sprite->Draw(texture, &rightHalf, &scale, nullptr, 1.5707963f, &move, 0x80FFFFFF), D3D_OK);
  ASSERT_EQ(sprite->End(), D3D_OK);
  EXPECT_TRUE(DeviceSnapshot::Take(device_) == before);
  ASSERT_EQ(device_->EndScene(), D3D_OK);

  d3dx8::Image frame = BackBuffer();
  // The samples keep a pixel or more away from the outer edges and from the colour boundary at x =
  // 92, where filtering may mix neighbours.
  for (uint32_t y = 51; y <= 56; ++y) {
    for (uint32_t x : {93u, 95u, 98u}) EXPECT_TRUE(ColourNear(frame.At(x, y), 0xFF000080, 3)) << x << "," << y;
    for (uint32_t x : {85u, 88u, 90u}) EXPECT_TRUE(ColourNear(frame.At(x, y), 0xFF008000, 3)) << x << "," << y;
  }
  // One point just outside each side: left 83, right 100, above 49, below 58. A rectangle one
  // pixel too large or shifted would colour one of them.
  for (auto [x, y] : {std::pair{83u, 54u}, std::pair{100u, 54u}, std::pair{90u, 49u}, std::pair{90u, 58u}}) {
    EXPECT_EQ(frame.At(x, y), kBlack) << x << "," << y;
  }
  // Release returns the count that remains, so 0 shows the sprite is gone and nothing else still
  // holds it.
  EXPECT_EQ(sprite->Release(), 0u);
  buffer->Release();
  texture->Release();
}

TEST_F(D3dx8Drawing, SpriteTurnsAboutItsRotationCentreAndDrawsOutsideBegin) {
  IDirect3DTexture8* texture = ThreeColourTexture();
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), D3D_OK);
  // Half a turn about the middle of the whole 8 x 8 texture: red moves to the right half.
  D3DXVECTOR2 centre{4, 4}, move{200, 200};
  // The half turn sends (x, y) to (8 - x, 8 - y), and the move adds 200. Red from x 0..4 lands on
  // 204..208, green from the lower right on 200..204 in both directions, and blue from the upper
  // right on x 200..204, y 204..208. No Begin comes first: Draw has to work on its own inside the
  // scene.
  EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, &centre, 3.14159265f, &move, 0xFFFFFFFF), D3D_OK);
  // Draw must not leave a begun state behind, so an End without a Begin is still an invalid call.
  EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  d3dx8::Image frame = BackBuffer();
  EXPECT_TRUE(ColourNear(frame.At(206, 203), kRed, 2));
  EXPECT_TRUE(ColourNear(frame.At(201, 201), kGreen, 2));
  EXPECT_TRUE(ColourNear(frame.At(201, 206), kBlue, 2));
  sprite->Release();
  texture->Release();
}

// A render-target texture drawn into between the device's own scene, then shown with the
// sprite: its top rows stay on top.
TEST_F(D3dx8Drawing, RenderToSurfaceDrawsIntoTheTargetAndGivesTheDeviceBack) {
  IDirect3DTexture8* target = nullptr;
  // Direct3D requires render targets to be in the default pool.
  ASSERT_EQ(D3DXCreateTexture(device_, 128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  IDirect3DSurface8* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  ID3DXRenderToSurface* renderToSurface = nullptr;
  // Asking for a depth buffer is expected to be refused; the object used below is created without
  // one.
  EXPECT_EQ(D3DXCreateRenderToSurface(device_, 128, 128, D3DFMT_A8R8G8B8, TRUE, D3DFMT_D16, &renderToSurface),
            D3DERR_NOTAVAILABLE);
  ASSERT_EQ(D3DXCreateRenderToSurface(device_, 128, 128, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN, &renderToSurface),
            D3D_OK);
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);

  // The blue goes into the back buffer in a scene of its own. That scene must end first because
  // scenes cannot nest and renderToSurface opens another. The blue is sampled at the end to show
  // that the target's clears did not reach the back buffer.
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  ASSERT_EQ(renderToSurface->BeginScene(surface, nullptr), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kRed, 0.0f, 0), D3D_OK);
  // Rows 0 to 31 become green above the red, so a target shown upside down would fail the checks
  // below.
  ClearRect(0, 0, 128, 32, kGreen);
  ASSERT_EQ(renderToSurface->EndScene(), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);

  IDirect3DSurface8* current = nullptr;
  // EndScene must have put back the device's own target and its 800 x 600 viewport in place of the
  // 128 x 128 one. GetRenderTarget adds a reference, released after the comparison.
  ASSERT_EQ(device_->GetRenderTarget(&current), D3D_OK);
  EXPECT_EQ(current, backBuffer);
  current->Release();
  D3DVIEWPORT8 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);
  EXPECT_EQ(viewport.Height, 600u);

  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  D3DXVECTOR2 move{300, 100};
  // Drawn unscaled, the target covers x 300..427 and y 100..227, with green in rows 100..131. So
  // (364, 110) is green, (364, 200) is red, and (200, 300) lies outside and stays blue.
  EXPECT_EQ(sprite->Draw(target, nullptr, nullptr, nullptr, 0, &move, 0xFFFFFFFF), D3D_OK);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  d3dx8::Image frame = BackBuffer();
  EXPECT_TRUE(ColourNear(frame.At(364, 110), kGreen, 2));
  EXPECT_TRUE(ColourNear(frame.At(364, 200), kRed, 2));
  EXPECT_TRUE(ColourNear(frame.At(200, 300), kBlue, 2));

  sprite->Release();
  EXPECT_EQ(renderToSurface->Release(), 0u);
  backBuffer->Release();
  surface->Release();
  target->Release();
}

TEST_F(D3dx8Drawing, FontDrawsTextInsideItsRectangleAndLeavesStates) {
  LOGFONTA description{};
  description.lfWidth = 10;
  description.lfWeight = 400;
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFontIndirect(device_, &description, &font), D3D_OK);
  // DT_CALCRECT measures without drawing, so no scene is needed yet. It keeps the top-left corner
  // and moves right and bottom to fit the text, so the empty rectangle passed in is enough; bottom
  // must agree with the returned height.
  RECT measured{10, 20, 0, 0};
  int height = font->DrawTextA("FPS 60\nOK", -1, &measured, DT_CALCRECT, 0xFFFFFFFF);
  EXPECT_GT(height, 20);
  EXPECT_EQ(measured.bottom, 20 + height);
  EXPECT_GT(measured.right, 10 + 40);

  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), D3D_OK);
  DeviceSnapshot before = DeviceSnapshot::Take(device_);
  RECT place{10, 20, 400, 100};
  // DT_NOCLIP lets glyphs that overshoot reach the back buffer, where the count of outside pixels
  // finds them.
  EXPECT_EQ(font->DrawTextA("FPS 60\nOK", -1, &place, DT_LEFT | DT_TOP | DT_NOCLIP, 0xFF00FF00), height);
  // Bytes outside the face's ASCII draw as stand-ins, on one line.
  int oneLine = font->DrawTextA("\xC0\xE1\x7F\x01", 4, &place, DT_NOCLIP, 0xFF00FF00);
  EXPECT_GT(oneLine, 0);
  EXPECT_LT(oneLine, height);
  EXPECT_TRUE(DeviceSnapshot::Take(device_) == before);
  ASSERT_EQ(device_->EndScene(), D3D_OK);

  d3dx8::Image frame = BackBuffer();
  // The scanned 500 x 200 area extends beyond the measured rectangle. More than 50 lit pixels
  // inside show that text was drawn, and none outside that the measurement covers what is drawn.
  int inside = 0, outside = 0;
  for (uint32_t y = 0; y < 200; ++y) {
    for (uint32_t x = 0; x < 500; ++x) {
      if (frame.At(x, y) == kBlack) continue;
      // The coordinates are cast because RECT members are signed. Right and bottom are exclusive.
      bool within = LONG(x) >= measured.left && LONG(x) < measured.right && LONG(y) >= measured.top &&
                    LONG(y) < measured.bottom;
      (within ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(font->Release(), 0u);
}

}  // namespace
