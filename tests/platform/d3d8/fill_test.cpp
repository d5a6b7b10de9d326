// What the device leaves undrawn because it could change no pixel, seen through its draw
// trace and the pixels: a blended draw whose every fragment is fully clear.
#include <functional>
#include <string>

#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

// A quad over the whole target in clip space (identity transforms), lit, with a colour per
// vertex when asked.
struct PlainVertex {
  // Matches D3DFVF_XYZ. Having no colour, it leaves the material as the source of the diffuse
  // alpha.
  float x, y, z;
};
// Matches D3DFVF_XYZ | D3DFVF_DIFFUSE, with the colour directly after the position.
struct ColouredVertex {
  float x, y, z;
  D3DCOLOR color;
};

class FillTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    UseClearBlendedDraw();
  }

  // Lit, blended by source alpha with the material's alpha 0, writing no depth.
  void UseClearBlendedDraw() {
    D3DMATRIX identity = {};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) device_->SetTransform(t, &identity);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    // White ambient light on a white ambient material gives full white without any light enabled,
    // so the alpha decides whether the quad shows.
    device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The result is source * alpha + target * (1 - alpha): alpha 0 keeps the target as it was,
    // alpha 1 replaces it.
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    // Lets a vertex colour, where the format has one, stand in for the material's diffuse colour
    // and so supply the alpha.
    device_->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Alpha is texture times current, so a current alpha of 0 stays 0 whatever the texture holds.
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetMaterialAlpha(0.0f);
  }

  // The alpha of a lit vertex comes from the diffuse colour, so the ambient alpha of 1 does not
  // make the quad visible.
  void SetMaterialAlpha(float alpha) {
    D3DMATERIAL8 material = {};
    material.Diffuse = {1, 1, 1, alpha};
    material.Ambient = {1, 1, 1, 1};
    device_->SetMaterial(&material);
  }

  void DrawQuad(bool coloured) {
    if (coloured) {
      // The vertex alpha is 0 as well. The coloured case that expects a draw therefore shows that
      // the device does not rely on the vertices' values to leave it out.
      const ColouredVertex quad[4] = {{-1, -1, 0.5f, 0x00FFFFFF}, {1, -1, 0.5f, 0x00FFFFFF},
                                      {1, 1, 0.5f, 0x00FFFFFF},   {-1, 1, 0.5f, 0x00FFFFFF}};
      device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
      ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColouredVertex)), D3D_OK);
    } else {
      const PlainVertex quad[4] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}, {-1, 1, 0.5f}};
      device_->SetVertexShader(D3DFVF_XYZ);
      ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(PlainVertex)), D3D_OK);
    }
  }
};

TEST_F(FillTest, AFullyClearBlendedDrawIsLeftOutAndAnyDrawThatCouldShowIsNot) {
  // change alters the state set by UseClearBlendedDraw, coloured picks the quad with vertex
  // colours, and drawn says whether the draw must reach the trace.
  const struct {
    std::string name;
    std::function<void(IDirect3DDevice8*)> change;
    bool coloured;
    bool drawn;
  } cases[] = {
      {"clear material, no depth written", [](IDirect3DDevice8*) {}, false, false},
      {"colour stage disabled", [](IDirect3DDevice8* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE); },
       false, false},
      {"vertex colours ignored by the material source",
       [](IDirect3DDevice8* d) { d->SetRenderState(D3DRS_COLORVERTEX, FALSE); }, true, false},
      {"depth written", [](IDirect3DDevice8* d) {
         // Depth is written when both states are on, and a fully clear fragment would still leave
         // its depth behind.
         d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
         d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
       },
       false, true},
      {"stencil", [](IDirect3DDevice8* d) { d->SetRenderState(D3DRS_STENCILENABLE, TRUE); }, false, true},
      {"unlit", [](IDirect3DDevice8* d) { d->SetRenderState(D3DRS_LIGHTING, FALSE); }, false, true},
      {"diffuse from the vertices", [](IDirect3DDevice8*) {}, true, true},
      {"alpha from the texture alone",
       [](IDirect3DDevice8* d) { d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1); }, false, true},
      {"added blend", [](IDirect3DDevice8* d) { d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE); }, false, true},
  };
  for (const auto& c : cases) {
    // Puts back the states the previous case changed. A new case that changes another state needs
    // that state set in UseClearBlendedDraw too, or it leaks into the cases after it.
    UseClearBlendedDraw();
    c.change(device_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF204080, 1.0f, 0);
    d3d8::TraceDraws(device_, true);
    DrawQuad(c.coloured);
    // DrawQuad makes one draw call, so the trace holds one entry or none. It is taken before
    // tracing is switched off.
    EXPECT_EQ(d3d8::TakeDrawTrace(device_).draws.size(), c.drawn ? 1u : 0u) << c.name;
    d3d8::TraceDraws(device_, false);
  }
}

TEST_F(FillTest, TheDrawAfterALeftOutOneShowsAsItWouldHave) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawQuad(false);
  EXPECT_EQ(BackBufferPixel(400, 300), 0xFF000000u) << "the clear quad changes nothing";
  // Nothing but the material changes between the two quads, so this also shows that leaving out
  // the first one did not lose the state the second depends on.
  SetMaterialAlpha(1.0f);
  DrawQuad(false);
  EXPECT_EQ(BackBufferPixel(400, 300), 0xFFFFFFFFu) << "an opaque white one after it covers the target";
}

}  // namespace
}  // namespace d3d8_test
