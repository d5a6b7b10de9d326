// The CPU blender takes no more matrices than the device's four world matrices.
#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

struct FourWeightVertex {
  float x, y, z, weights[4];
  D3DCOLOR color;
};

class VertexBlendTest : public DeviceTest {
 protected:
  // The square of XYZB4 vertices drawn at that blend state, as the back buffer shows it.
  std::vector<D3DCOLOR> Draw(DWORD blend) {
    const D3DMATRIX identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const D3DMATRIX half = {{{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    device_->SetTransform(D3DTS_VIEW, &half);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    for (int m = 0; m < 4; ++m) device_->SetTransform(D3DTS_WORLDMATRIX(m), &identity);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_VERTEXBLEND, blend);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const FourWeightVertex square[4] = {{-1, -1, 0.5f, {0.25f, 0.25f, 0.25f, 0.0f}, 0xFF00FF00},
                                        {1, -1, 0.5f, {0.25f, 0.25f, 0.25f, 0.0f}, 0xFF00FF00},
                                        {1, 1, 0.5f, {0.25f, 0.25f, 0.25f, 0.0f}, 0xFF00FF00},
                                        {-1, 1, 0.5f, {0.25f, 0.25f, 0.25f, 0.0f}, 0xFF00FF00}};
    device_->SetVertexShader(D3DFVF_XYZB4 | D3DFVF_DIFFUSE);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, square, sizeof(FourWeightVertex)), D3D_OK);
    return ReadBackBuffer();
  }
};

// Four weights at blend state 4 would ask for a fifth matrix: the blender stays with the
// four there are, so the square lands where blend state 3 puts it.
TEST_F(VertexBlendTest, FourWeightsUseNoFifthMatrix) {
  const std::vector<D3DCOLOR> three = Draw(3);
  EXPECT_EQ(three[300 * kWidth + 400], 0xFF00FF00u);
  EXPECT_EQ(three[100 * kWidth + 100], 0xFF000000u);
  EXPECT_TRUE(Draw(4) == three);
}

}  // namespace
}  // namespace d3d8_test
