/*
 * Draws CZR_Quad on a real device and checks what it leaves there: pixels, the depth test state,
 * the world matrix and the material. The fixture saves the depth state and the world and view
 * matrices before a test and puts them back afterwards, since the tests overwrite them on the
 * device.
 */
#include "Kernel/ZR_Quad.h"

#include <gtest/gtest.h>

#include "GraphDeviceTest.h"
#include "Kernel/ZR_ParticleEmitter.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

class QuadDrawing : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    device_->GetRenderState(D3DRS_ZENABLE, &savedZ_);
    device_->GetTransform(D3DTS_WORLD, &savedWorld_);
    device_->GetTransform(D3DTS_VIEW, &savedView_);
  }
  // The saved state goes back while the base fixture is still set up, so its TearDown comes last.
  void TearDown() override {
    device_->SetRenderState(D3DRS_ZENABLE, savedZ_);
    device_->SetTransform(D3DTS_WORLD, &savedWorld_);
    device_->SetTransform(D3DTS_VIEW, &savedView_);
    device_->SetStreamSource(0, nullptr, 0);
    GraphDeviceTest::TearDown();
  }

  // The back buffer is addressed row by row, so (125, 120) is element 120 * kWidth + 125.
  std::uint32_t Pixel(int x, int y) { return BackBuffer()[static_cast<std::size_t>(y) * windowed_device::kWidth + x]; }
  D3DMATRIX World() {
    D3DMATRIX world{};
    device_->GetTransform(D3DTS_WORLD, &world);
    return world;
  }

  DWORD savedZ_ = 0;
  D3DMATRIX savedWorld_{}, savedView_{};
};

TEST_F(QuadDrawing, AScreenQuadDrawsOverTheSceneAndLeavesDepthTestingOn) {
  CZR_Quad quad;
  // Covers x from 100 to 150 and y from 100 to 140, so the pixel at (125, 120) is inside and the
  // one at (155, 120) is just right of the edge.
  quad.SetRect(0xFFFF0000, 100, 100, 0, 50, 40, 0);
  // Depth testing ends up on from either starting state: Draw sets it to TRUE and does not restore
  // what it found.
  for (DWORD before : {FALSE, TRUE}) {
    SCOPED_TRACE(before);
    device_->SetRenderState(D3DRS_ZENABLE, before);
    Clear(0xFF000000);
    device_->BeginScene();
    quad.Draw();
    device_->EndScene();
    DWORD after = 0;
    device_->GetRenderState(D3DRS_ZENABLE, &after);
    EXPECT_EQ(after, static_cast<DWORD>(TRUE));
    EXPECT_TRUE(ColourNear(Pixel(125, 120), 0xFFFF0000, 0)) << std::hex << Pixel(125, 120);
    EXPECT_TRUE(ColourNear(Pixel(155, 120), 0xFF000000, 0));
  }
}

TEST_F(QuadDrawing, AWorldQuadStandsAtItsPositionFacingItsBillboardSource) {
  CZR_Quad quad;
  quad.SetMode(1);
  quad.SetRect(0xFFFFFFFF, 1, 2, 3, 1, 1, 0);
  quad.SetOpacity(0.5f);
  // No stream is bound: the draw fails in the device, nothing more.
  quad.Draw();
  D3DMATRIX world = World();
  // Without a billboard source the quad keeps the world's axes.
  EXPECT_EQ(world.m[0][0], 1.0f);
  EXPECT_EQ(world.m[1][1], 1.0f);
  EXPECT_EQ(world.m[3][0], 1.0f);
  EXPECT_EQ(world.m[3][1], 2.0f);
  EXPECT_EQ(world.m[3][2], 3.0f);
  EXPECT_EQ(world.m[3][3], 1.0f);
  D3DMATERIAL8 material{};
  device_->GetMaterial(&material);
  // In this mode the opacity reaches the device only in the diffuse alpha, while ambient and
  // emissive alpha stay 0.
  EXPECT_EQ(material.Diffuse.a, 0.5f);
  EXPECT_EQ(material.Ambient.a, 0.0f);
  EXPECT_EQ(material.Emissive.a, 0.0f);

  ParticleEmitter source;
  // A quarter turn with a scale of 2, so its rows cannot be mistaken for the identity. The sevens
  // in the last row must not reach the world matrix, which keeps the quad's own position.
  source.m_billboard = CMatrix4::FromRows({0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {7, 7, 7, 1});
  quad.SetBillboardSource(&source);
  quad.Draw();
  world = World();
  EXPECT_EQ(world.m[0][1], 2.0f);
  EXPECT_EQ(world.m[1][0], -2.0f);
  EXPECT_EQ(world.m[3][0], 1.0f);
  EXPECT_EQ(world.m[3][2], 3.0f);
}

TEST_F(QuadDrawing, TheViewBecomesTheInverseWorld) {
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  device_->SetTransform(D3DTS_WORLD, &world);
  SetViewToInverseWorld();
  D3DMATRIX view{};
  device_->GetTransform(D3DTS_VIEW, &view);
  EXPECT_EQ(view.m[3][0], -1.0f);
  EXPECT_EQ(view.m[3][2], -3.0f);

  // A world without inverse leaves the view.
  const D3DMATRIX singular{};
  // The zero matrix has no inverse, so the view still holds the -2 from the translation above.
  device_->SetTransform(D3DTS_WORLD, &singular);
  SetViewToInverseWorld();
  device_->GetTransform(D3DTS_VIEW, &view);
  EXPECT_EQ(view.m[3][1], -2.0f);
}

}  // namespace
