// The device leaves GL state alone while nothing changed; a draw after a change of the
// stream, the format, the material, the texture, the sampling, the world matrix or the
// indices must still see the change, within a frame and in the frames after it.
#include <algorithm>
#include <functional>

#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

// A vertex in clip space (the transforms are the identity) with a colour and a texture pair.
struct QuadVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kBlack = 0xFF000000;

class StateChangeTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    red_ = QuadBuffer(kRed, 0.5f);
    green_ = QuadBuffer(kGreen, 0.5f);
    white_ = QuadBuffer(kWhite, 1.25f);
    device_->SetVertexShader(kQuadFvf);
    device_->SetStreamSource(0, red_, sizeof(QuadVertex));
  }

  void TearDown() override {
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetTexture(0, nullptr);
    for (IDirect3DVertexBuffer8* buffer : {red_, green_, white_}) {
      if (buffer) buffer->Release();
    }
    DeviceTest::TearDown();
  }

  // The whole screen in one colour, every vertex at texture coordinates (u, 0.5).
  IDirect3DVertexBuffer8* QuadBuffer(D3DCOLOR color, float u) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(4 * sizeof(QuadVertex), 0, kQuadFvf, D3DPOOL_MANAGED, &buffer), D3D_OK);
    QuadVertex* v = nullptr;
    buffer->Lock(0, 0, reinterpret_cast<BYTE**>(&v), 0);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], 0.5f, color, u, 0.5f};
    buffer->Unlock();
    return buffer;
  }

  // A 2 x 1 texture: `left` at u 0..0.5, `right` at u 0.5..1.
  IDirect3DTexture8* Texture(D3DCOLOR left, D3DCOLOR right) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    static_cast<D3DCOLOR*>(locked.pBits)[0] = left;
    static_cast<D3DCOLOR*>(locked.pBits)[1] = right;
    texture->UnlockRect(0);
    return texture;
  }

  D3DCOLOR DrawAndRead(int x, int y) {
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    return BackBufferPixel(x, y);
  }

  IDirect3DVertexBuffer8* red_ = nullptr;
  IDirect3DVertexBuffer8* green_ = nullptr;
  IDirect3DVertexBuffer8* white_ = nullptr;
};

struct ChangeCase {
  const char* name;
  // Sets the state the first draw sees, then changes it; the pixel checked is (x, 300).
  std::function<void(IDirect3DDevice8*)> before, change;
  D3DCOLOR drawnBefore, drawnAfter;
  int x = 400;
};

D3DMATERIAL8 EmissiveMaterial(float r, float g, float b) {
  D3DMATERIAL8 material = {};
  material.Emissive = {r, g, b, 1};
  material.Diffuse = {0, 0, 0, 1};
  return material;
}

// Each case draws, changes one thing and draws again in the same frame, then draws a
// frame after Present with nothing changed. (A viewport clears only itself, so the clear
// before the second draw comes before the change.)
TEST_F(StateChangeTest, ADrawAfterAChangeDrawsWithTheNewState) {
  IDirect3DTexture8* redTexture = Texture(kRed, kRed);
  IDirect3DTexture8* greenTexture = Texture(kGreen, kGreen);
  IDirect3DTexture8* halves = Texture(kRed, kGreen);
  IDirect3DVertexBuffer8* rewritten = QuadBuffer(kRed, 0.5f);
  const auto nothing = [](IDirect3DDevice8*) {};
  const ChangeCase cases[] = {
      {"another stream of the same format", nothing,
       [this](IDirect3DDevice8* d) { d->SetStreamSource(0, green_, sizeof(QuadVertex)); },
       kRed, kGreen},
      {"the stream's bytes rewritten",
       [&](IDirect3DDevice8* d) { d->SetStreamSource(0, rewritten, sizeof(QuadVertex)); },
       [&](IDirect3DDevice8*) {
         QuadVertex* v = nullptr;
         rewritten->Lock(0, 0, reinterpret_cast<BYTE**>(&v), 0);
         for (int i = 0; i < 4; ++i) v[i].color = kGreen;
         rewritten->Unlock();
       },
       kRed, kGreen},
      // Without its colour field the vertices draw in white; the stride stays.
      {"the same stream in a format without colour", nothing,
       [](IDirect3DDevice8* d) { d->SetVertexShader(D3DFVF_XYZ); }, kRed, kWhite},
      {"another material",
       [](IDirect3DDevice8* d) {
         d->SetRenderState(D3DRS_LIGHTING, TRUE);
         d->SetVertexShader(D3DFVF_XYZ);
         const D3DMATERIAL8 red = EmissiveMaterial(1, 0, 0);
         d->SetMaterial(&red);
       },
       [](IDirect3DDevice8* d) {
         const D3DMATERIAL8 green = EmissiveMaterial(0, 1, 0);
         d->SetMaterial(&green);
       },
       kRed, kGreen},
      {"another texture",
       [&](IDirect3DDevice8* d) {
         d->SetStreamSource(0, white_, sizeof(QuadVertex));
         d->SetTexture(0, redTexture);
       },
       [&](IDirect3DDevice8* d) { d->SetTexture(0, greenTexture); }, kRed, kGreen},
      // At u = 1.25 wrapping samples the left texel, clamping the right one.
      {"another address mode for the same texture",
       [&](IDirect3DDevice8* d) {
         d->SetStreamSource(0, white_, sizeof(QuadVertex));
         d->SetTexture(0, halves);
       },
       [](IDirect3DDevice8* d) {
         d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
       },
       kRed, kGreen},
      {"the world matrix moved the quad off the pixel", nothing,
       [](IDirect3DDevice8* d) {
         const D3DMATRIX right = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}}};
         d->SetTransform(D3DTS_WORLD, &right);
       },
       kRed, kBlack, 200},
      {"a viewport over the other half", nothing,
       [](IDirect3DDevice8* d) {
         const D3DVIEWPORT8 right = {400, 0, 400, 600, 0, 1};
         d->SetViewport(&right);
       },
       kRed, kBlack, 200},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the fixture's state.
    const D3DMATRIX identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const D3DVIEWPORT8 whole = {0, 0, kWidth, kHeight, 0, 1};
    device_->SetTransform(D3DTS_WORLD, &identity);
    device_->SetViewport(&whole);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device_->SetVertexShader(kQuadFvf);
    device_->SetStreamSource(0, red_, sizeof(QuadVertex));
    c.before(device_);

    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    EXPECT_EQ(DrawAndRead(c.x, 300), c.drawnBefore);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    c.change(device_);
    EXPECT_EQ(DrawAndRead(c.x, 300), c.drawnAfter);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    EXPECT_EQ(DrawAndRead(c.x, 300), c.drawnAfter) << "in the next frame";
  }
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0);
  for (IDirect3DTexture8* texture : {redTexture, greenTexture, halves}) texture->Release();
  rewritten->Release();
}

// A texture made after another was released may get the released one's GL name; it still
// has to be bound and given its own sampling.
TEST_F(StateChangeTest, ATextureInAReleasedOnesPlaceIsBound) {
  device_->SetStreamSource(0, white_, sizeof(QuadVertex));
  IDirect3DTexture8* red = Texture(kRed, kRed);
  device_->SetTexture(0, red);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  EXPECT_EQ(DrawAndRead(400, 300), kRed);
  device_->SetTexture(0, nullptr);
  red->Release();
  IDirect3DTexture8* halves = Texture(kGreen, kRed);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  device_->SetTexture(0, halves);
  EXPECT_EQ(DrawAndRead(400, 300), kGreen);
  device_->SetTexture(0, nullptr);
  halves->Release();
}

// The indices' reach is checked again whenever the index buffer may have been rewritten.
TEST_F(StateChangeTest, RewrittenIndicesAreCheckedAgain) {
  IDirect3DIndexBuffer8* indices = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
  const auto write = [&](uint16_t last) {
    uint16_t* index = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<BYTE**>(&index), 0), D3D_OK);
    const uint16_t quad[6] = {0, 1, 2, 0, 2, last};
    std::copy(quad, quad + 6, index);
    indices->Unlock();
  };
  write(3);
  device_->SetIndices(indices, 0);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  write(4);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  write(3);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  // Drawing from a locked buffer is the caller's mistake, but its indices are still checked.
  uint16_t* index = nullptr;
  ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<BYTE**>(&index), 0), D3D_OK);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  index[5] = 4;
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  indices->Unlock();
  device_->SetIndices(nullptr, 0);
  indices->Release();
}

}  // namespace
}  // namespace d3d8_test
