// A windowed 800 x 600 device on the real GL, with helpers that draw screen-space quads
// and read the back buffer back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/colour_near.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/loaded_modules.h"
#include "platform/win32/window.h"
#include "platform/windowed_device.h"

namespace d3d8_test {

using windowed_device::kHeight;
using windowed_device::kWidth;

// A pre-transformed vertex with colour and one texture pair (FVF 0x144).
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of an 0xAARRGGBB value.
inline int Channel(D3DCOLOR color, int c) { return static_cast<int>((color >> (8 * c)) & 0xFF); }

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = win32::CreateGameWindow("d3d8 test", kWidth, kHeight);
    ASSERT_NE(window_, nullptr);
    KeepLoadedModulesLoaded();
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    ASSERT_EQ(windowed_device::Create(d3d_, window_, windowed_device::Depth::kD24S8, &device_), D3D_OK);
  }

  void TearDown() override {
    if (device_) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    if (d3d_) d3d_->Release();
    win32::DestroyGameWindow(window_);
  }

  // The back buffer as 0xAARRGGBB, row 0 at the top.
  std::vector<D3DCOLOR> ReadBackBuffer() {
    IDirect3DSurface8* back = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    std::vector<D3DCOLOR> pixels = ReadSurface(back);
    back->Release();
    return pixels;
  }

  D3DCOLOR BackBufferPixel(int x, int y) { return ReadBackBuffer()[y * kWidth + x]; }

  // The pixels of an A8R8G8B8 or X8R8G8B8 surface.
  static std::vector<D3DCOLOR> ReadSurface(IDirect3DSurface8* surface) {
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    std::vector<D3DCOLOR> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          y * locked.Pitch);
      for (UINT x = 0; x < desc.Width; ++x) {
        pixels[y * desc.Width + x] =
            desc.Format == D3DFMT_X8R8G8B8 ? (row[x] | 0xFF000000u) : row[x];
      }
    }
    surface->UnlockRect();
    return pixels;
  }

  // A quad covering pixels left..right-1 x top..bottom-1 with the texture mapped once.
  void DrawScreenQuad(float left, float top, float right, float bottom, D3DCOLOR color,
                      float z = 0.5f) {
    const ScreenVertex quad[4] = {
        {left - 0.5f, top - 0.5f, z, 1, color, 0, 0},
        {right - 0.5f, top - 0.5f, z, 1, color, 1, 0},
        {right - 0.5f, bottom - 0.5f, z, 1, color, 1, 1},
        {left - 0.5f, bottom - 0.5f, z, 1, color, 0, 1},
    };
    device_->SetVertexShader(kScreenFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
  }

  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

}  // namespace d3d8_test
