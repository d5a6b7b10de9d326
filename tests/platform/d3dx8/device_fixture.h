// A headless window with a Direct3D device on it, and read-back helpers for the tests
// that draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/surface_pixels.h"
#include "platform/win32/window.h"

// One window and device serve every test of the program and are never closed: closing
// them unloads the GL driver, whose own set-up allocations leak checking would then
// report. Each test unbinds what it bound and must leave the device with the one
// reference the fixture holds.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = SharedDevice();
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0);
    EXPECT_EQ(device_->AddRef(), 2u) << "a D3DX object kept its device";
    device_->Release();
  }

  static IDirect3DDevice8* SharedDevice() {
    static HWND window = win32::CreateGameWindow("d3dx8 test", 800, 600);
    static IDirect3D8* direct3d = window ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
    static IDirect3DDevice8* device = OpenDevice(window, direct3d);
    return device;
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
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice8* device = nullptr;
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters, &device);
    return device;
  }

  // The whole back buffer as A8R8G8B8.
  d3dx8::Image BackBuffer() {
    IDirect3DSurface8* surface = nullptr;
    d3dx8::Image image;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
    EXPECT_EQ(d3dx8::ReadSurface(surface, nullptr, &image), D3D_OK);
    surface->Release();
    return image;
  }

  d3dx8::Image Level(IDirect3DTexture8* texture, UINT level) {
    IDirect3DSurface8* surface = nullptr;
    d3dx8::Image image;
    EXPECT_EQ(texture->GetSurfaceLevel(level, &surface), D3D_OK);
    EXPECT_EQ(d3dx8::ReadSurface(surface, nullptr, &image), D3D_OK);
    surface->Release();
    return image;
  }

  void ClearRect(LONG x1, LONG y1, LONG x2, LONG y2, D3DCOLOR color) {
    D3DRECT rect{x1, y1, x2, y2};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }

  IDirect3DDevice8* device_ = nullptr;
};

// Each of the four channels within tolerance.
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int(actual >> shift & 255) - int(expected >> shift & 255)) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}
