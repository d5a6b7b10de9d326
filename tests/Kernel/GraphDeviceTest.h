// A headless window with a Direct3D device and the sprite interface, shown through a main
// frame that is made GlobalFrame, with read-back of what was drawn. The device is the
// program's one kept device (see windowed_device.h); the sprite on it is kept likewise.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "platform/colour_near.h"
#include "platform/windowed_device.h"

class GraphDeviceTest : public ::testing::Test {
 public:
  // Gives the frame the test device and sprite and makes it GlobalFrame; its texture
  // formats and picture size stay the frame's own.
  static void Show(CZR_GameMainFrame& frame) {
    frame.m_pDevice = Device();
    frame.m_pSprite = Sprite();
    GlobalFrame = &frame;
  }

  static IDirect3D8* Direct3D() { return Kept().direct3d; }

 protected:
  void SetUp() override {
    ASSERT_NE(Device(), nullptr);
    ASSERT_NE(Sprite(), nullptr);
    saved_ = GlobalFrame;
    device_ = Device();
    Show(frame_);
  }

  void TearDown() override {
    if (device_) device_->SetTexture(0, nullptr);
    GlobalFrame = saved_;
  }

  // The back buffer as 0xAARRGGBB, row by row from the top.
  std::vector<std::uint32_t> BackBuffer(UINT* width = nullptr) {
    IDirect3DSurface8* surface = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
    std::vector<std::uint32_t> pixels = Pixels(surface, width);
    surface->Release();
    return pixels;
  }

  // A surface of the 32-bit formats as 0xAARRGGBB, or of the 16-bit formats as their raw
  // 16-bit values, row by row from the top.
  static std::vector<std::uint32_t> Pixels(IDirect3DSurface8* surface, UINT* width = nullptr) {
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    if (width) *width = desc.Width;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const bool wide = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t{desc.Width} * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + std::ptrdiff_t{locked.Pitch} * y;
      for (UINT x = 0; x < desc.Width; ++x) {
        pixels.push_back(wide ? reinterpret_cast<const std::uint32_t*>(row)[x]
                              : reinterpret_cast<const std::uint16_t*>(row)[x]);
      }
    }
    surface->UnlockRect();
    return pixels;
  }

  static std::vector<std::uint32_t> Level(IDirect3DTexture8* texture, UINT level) {
    IDirect3DSurface8* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(level, &surface), D3D_OK);
    std::vector<std::uint32_t> pixels = Pixels(surface);
    surface->Release();
    return pixels;
  }

  // The back buffer after one frame on black in which `draw` ran inside the scene and the
  // frame's sprite batch.
  template <typename Draw>
  std::vector<std::uint32_t> DrawSpriteFrame(Draw draw) {
    Clear(0xFF000000u);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(GlobalFrame->m_pSprite->Begin(), D3D_OK);
    draw();
    EXPECT_EQ(GlobalFrame->m_pSprite->End(), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    return BackBuffer();
  }

  void Clear(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }

  IDirect3DDevice8* device_ = nullptr;
  // The frame shown unless a test shows another.
  CZR_GameMainFrame frame_;

 private:
  static const windowed_device::Opened& Kept() {
    return windowed_device::KeptForTheProgram("kernel graph test", windowed_device::Depth::kNone);
  }
  static IDirect3DDevice8* Device() { return Kept().device; }
  static ID3DXSprite* Sprite() {
    static ID3DXSprite* sprite = CreateSprite(Device());
    return sprite;
  }

  static ID3DXSprite* CreateSprite(IDirect3DDevice8* device) {
    ID3DXSprite* sprite = nullptr;
    if (device) D3DXCreateSprite(device, &sprite);
    return sprite;
  }

  CZR_GameMainFrame* saved_ = nullptr;
};
