// A headless window with a Direct3D device on it, and read-back helpers for the tests
// that draw.
#pragma once

#include <gtest/gtest.h>

#include "platform/colour_near.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/surface_pixels.h"
#include "platform/windowed_device.h"

// The program's one kept device (see windowed_device.h). Each test unbinds what it bound
// and must leave the device with the one reference the fixture holds.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = windowed_device::KeptForTheProgram("d3dx8 test", windowed_device::Depth::kD24S8).device;
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0);
    EXPECT_EQ(device_->AddRef(), 2u) << "a D3DX object kept its device";
    device_->Release();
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
