// The HUD frame of a caught gun prize made from the demo game's own templates, its layers
// run and drawn on the real device as the game runs and draws them: the frame's spinning
// icon stands in a drawn layer on the frame's plate, faces the viewer and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/Automat_PrizeIcon.h"
#include "formats/ArchiveManifest.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

// Where the frame's plate stands on the 800 x 600 screen once it has slid in: the overlay's
// origin is the screen's centre and its y grows upwards.
constexpr int kPlateX = 400 + static_cast<int>(kFrameInsideX);
constexpr int kPlateY = 300 - static_cast<int>(kFrameTopY);

int Red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int Green(std::uint32_t p) { return (p >> 8) & 0xFF; }

class PrizeFrameIcon : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(formats::ReadManifest(ZR_DEMO_MANIFEST), device_);
    session_->Register("Automat_FramePrieze", new Automat_FramePrieze(&frame()));
    session_->Register("Automat_PrizeIcon", new Automat_PrizeIcon(&frame()));
    ResolveWellKnownIds(session_->names);
    frame().NumFramePrize = &frames_;
    LightFromTheViewer();
  }
  void TearDown() override {
    if (session_) frame().NumFramePrize = nullptr;
    session_.reset();
    WellKnownIds = WellKnownIdTable{};
    if (device_) device_->LightEnable(0, FALSE);
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  // Every layer's objects run for the time, in 10 ms frames.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      for (CZR_SceneLayer* layer : frame().m_SceneLayers) layer->Update(10.0f);
    }
  }
  // Every layer drawn in its order on black.
  std::vector<std::uint32_t> Draw() {
    Clear(0xFF000000u);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    for (CZR_SceneLayer* layer : frame().m_SceneLayers) layer->Render();
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    return BackBuffer();
  }
  // Lights only what faces the screen, so that a face turned away shows dark; lighting on and
  // no ambient light are the device's defaults, the light is switched off again at the end.
  void LightFromTheViewer() {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, -1.0f};
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0);
  }
  bool InADrawnLayer(CZR_GameObject* object) {
    for (CZR_SceneLayer* layer : frame().m_SceneLayers) {
      for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
        for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
          if (list->m_ppItems[i] == object) return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<GameObjectSession> session_;
  CPtrArray<CZR_GameObject> frames_{1, 10};
};

std::uint32_t At(const std::vector<std::uint32_t>& shot, int x, int y) {
  return shot[static_cast<std::size_t>(y) * 800 + x];
}

// The mean of a channel over the pixels within the radius of the point.
template <typename Channel>
double Mean(const std::vector<std::uint32_t>& shot, int x, int y, int radius, Channel channel) {
  double sum = 0;
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      sum += channel(At(shot, x + dx, y + dy));
      ++count;
    }
  }
  return sum / count;
}

TEST_F(PrizeFrameIcon, TheGunFramesIconSpinsOnItsPlateFacingTheViewer) {
  CZR_GameObject* plate =
      CreatePrizeFrame(&frame(), session_->names.IdByName("Ob_prize_weapon_Gun.god"), 19.0f);
  ASSERT_NE(plate, nullptr);
  Run(300);
  ASSERT_EQ(plate->m_state, kFrameCounting) << "the frame has slid in";
  CZR_GameObject* icon = PrizeFrameDataOf(plate)->icon;
  ASSERT_NE(icon, nullptr) << "the Gun frame has an icon";
  EXPECT_TRUE(InADrawnLayer(icon));
  EXPECT_TRUE(icon->m_visible && icon->m_active);
  EXPECT_EQ(icon->m_renderCallback, &CZR_GameObject::RenderIcon);
  // The icon's overlay is half the size of the plate's: half the plate's place is the same
  // spot on the screen.
  EXPECT_FLOAT_EQ(icon->m_world.Row(3).x * 2.0f, plate->Block()->position[0]);
  EXPECT_FLOAT_EQ(icon->m_world.Row(3).y * 2.0f, plate->Block()->position[1]);

  const std::vector<std::uint32_t> shot = Draw();
  // The gun prize's red and its white glyph, lit by a light from the viewer: the side of
  // the icon that the screen shows faces it (turned away, it would show a third as bright).
  EXPECT_GT(Mean(shot, kPlateX, kPlateY, 20, Red), 150.0);
  EXPECT_LT(Mean(shot, kPlateX, kPlateY, 20, Green), Mean(shot, kPlateX, kPlateY, 20, Red) * 0.8);
  // It fills the plate's middle and leaves its rim free: there the plate's dark slate shows.
  for (const auto& [dx, dy] : {std::pair{-33, 0}, {33, 0}, {0, -33}, {0, 33}}) {
    EXPECT_LT(Red(At(shot, kPlateX + dx, kPlateY + dy)), 80) << "beside the icon at " << dx << "," << dy;
  }
  for (const auto& [dx, dy] : {std::pair{-20, 0}, {20, 0}, {0, -20}, {0, 20}}) {
    EXPECT_GT(Red(At(shot, kPlateX + dx, kPlateY + dy)), 120) << "on the icon at " << dx << "," << dy;
  }

  const CVector4 before = icon->m_world.Row(0);
  Run(500);
  EXPECT_GT(std::abs(icon->m_world.Row(0).x - before.x) + std::abs(icon->m_world.Row(0).z - before.z), 0.1f)
      << "the icon turns";
}

}  // namespace
