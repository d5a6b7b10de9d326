// A headless window with a Direct3D device and the sprite interface, shown through a main
// frame that is made GlobalFrame, with read-back of what was drawn. One window and device
// serve every test of the program and are never closed: closing them unloads the GL driver,
// whose own set-up allocations leak checking would then report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "platform/win32/window.h"

class GraphDeviceTest : public ::testing::Test {
 public:
  // Gives the frame the test device and sprite and makes it GlobalFrame; its texture
  // formats and picture size stay the frame's own.
  static void Show(CZR_GameMainFrame& frame) {
    frame.m_pDevice = Device();
    frame.m_pSprite = Sprite();
    GlobalFrame = &frame;
  }

  static IDirect3D8* Direct3D() {
    static IDirect3D8* direct3d = Window() ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
    return direct3d;
  }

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

  void Clear(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }

  IDirect3DDevice8* device_ = nullptr;
  // The frame shown unless a test shows another.
  CZR_GameMainFrame frame_;

 private:
  static HWND Window() {
    static HWND window = win32::CreateGameWindow("kernel graph test", 800, 600);
    return window;
  }
  static IDirect3DDevice8* Device() {
    static IDirect3DDevice8* device = OpenDevice(Window(), Direct3D());
    return device;
  }
  static ID3DXSprite* Sprite() {
    static ID3DXSprite* sprite = CreateSprite(Device());
    return sprite;
  }

  static IDirect3DDevice8* OpenDevice(HWND window, IDirect3D8* direct3d) {
    if (!direct3d) return nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 800;
    parameters.BackBufferHeight = 600;
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters, &device);
    return device;
  }
  static ID3DXSprite* CreateSprite(IDirect3DDevice8* device) {
    ID3DXSprite* sprite = nullptr;
    if (device) D3DXCreateSprite(device, &sprite);
    return sprite;
  }

  CZR_GameMainFrame* saved_ = nullptr;
};

// Each of the four channels within tolerance.
inline ::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int(actual >> shift & 255) - int(expected >> shift & 255)) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}
