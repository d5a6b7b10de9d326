// What the brightness does to the presented picture, on the real device.
#include <cstdint>
#include <vector>

#include "GraphDeviceTest.h"
#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_SaveRecords.h"

namespace {

class BrightnessOnScreen : public GraphDeviceTest {
 protected:
  void TearDown() override {
    ApplyGammaRamp(device_, kBrightnessNeutral);
    GraphDeviceTest::TearDown();
  }

  // Stripes three pixels wide in which each channel takes every one of its 256 values.
  void DrawEveryValue() {
    for (int i = 0; i < 256; ++i) {
      const D3DRECT stripe = {i * 3, 0, i * 3 + 3, 600};
      const std::uint32_t colour = 0xFF000000u | (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
      ASSERT_EQ(device_->Clear(1, &stripe, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
    }
  }
};

TEST_F(BrightnessOnScreen, TheNeutralBrightnessPresentsTheBackBufferByteForByte) {
  DrawEveryValue();
  ApplyGammaRamp(device_, kBrightnessNeutral);
  const std::vector<std::uint32_t> back = BackBuffer();
  const std::vector<D3DCOLOR> presented = d3d8::ReadPresentedImage(device_);
  ASSERT_EQ(presented.size(), back.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < back.size(); ++i) differing += presented[i] != (back[i] | 0xFF000000u);
  EXPECT_EQ(differing, 0u);
}

TEST_F(BrightnessOnScreen, ABrightnessAboveNeutralBrightensByItsRamp) {
  DrawEveryValue();
  ApplyGammaRamp(device_, 7500);
  const std::vector<D3DCOLOR> presented = d3d8::ReadPresentedImage(device_);
  // 1.5 times each value, capped: red 100 becomes 150, green 155 232 (232.5, the half
  // down), blue 188 255.
  EXPECT_EQ(presented[100 * 3 + 1], 0xFF96E8FFu);
}

}  // namespace
