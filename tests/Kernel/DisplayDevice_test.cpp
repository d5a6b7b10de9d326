#include "Kernel/ZR_DisplayDevice.h"

#include <gtest/gtest.h>

#include "Kernel/AdapterStandIn.h"

namespace {

D3DDISPLAYMODE Mode(UINT width, UINT height, D3DFORMAT format) { return {width, height, 60, format}; }

TEST(BackBufferFormat, TheFirstUsable800x600ModeDecides) {
  struct Case {
    const char* what;
    std::vector<D3DDISPLAYMODE> modes;
    std::set<D3DFORMAT> backBuffers;
    D3DFORMAT adapter, chosen;
  };
  // R5G6B5 is chosen even with an empty accepted set, while X1R5G5B5 with an empty set gives
  // UNKNOWN, and its display format is stored all the same.
  const Case cases[] = {
      {"R5G6B5 as it is",
       {Mode(640, 480, D3DFMT_X1R5G5B5), Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5),
        Mode(800, 600, D3DFMT_X1R5G5B5)},
       {},
       D3DFMT_R5G6B5,
       D3DFMT_R5G6B5},
      {"X1R5G5B5 itself", {Mode(800, 600, D3DFMT_X1R5G5B5)}, {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5},
       D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5},
      {"X1R5G5B5 through its alpha twin", {Mode(800, 600, D3DFMT_X1R5G5B5)}, {D3DFMT_A1R5G5B5},
       D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5},
      {"X1R5G5B5 refused", {Mode(800, 600, D3DFMT_X1R5G5B5)}, {}, D3DFMT_X1R5G5B5, D3DFMT_UNKNOWN},
      {"X4R4G4B4 through its alpha twin", {Mode(800, 600, D3DFMT_X4R4G4B4)}, {D3DFMT_A4R4G4B4},
       D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4},
      {"A8R8G8B8 itself", {Mode(800, 600, D3DFMT_A8R8G8B8)}, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8},
       D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
      {"A8R8G8B8 through X8R8G8B8", {Mode(800, 600, D3DFMT_A8R8G8B8)}, {D3DFMT_X8R8G8B8},
       D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8},
      {"no usable mode", {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_R5G6B5)},
       {D3DFMT_R5G6B5}, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    AdapterStandIn adapter;
    adapter.modes = c.modes;
    adapter.backBuffers = c.backBuffers;
    EXPECT_EQ(ChooseBackBufferFormat(&adapter), c.chosen) << c.what;
    // The global outlives a case, so the last one also proves that a failed search replaces the
    // A8R8G8B8 left by the case before it.
    EXPECT_EQ(GlobalAdapterFormat, c.adapter) << c.what;
    for (const auto& [mode, format] : adapter.backBuffersAsked) EXPECT_EQ(mode, c.adapter) << c.what;
  }
}

TEST(BackBufferFormat, NamesOfTheFormats) {
  EXPECT_STREQ(BackBufferFormatName(D3DFMT_UNKNOWN), "D3DFMT_UNKNOWN");
  EXPECT_STREQ(BackBufferFormatName(D3DFMT_R8G8B8), "D3DFMT_R8G8B8");
  EXPECT_STREQ(BackBufferFormatName(D3DFMT_X4R4G4B4), "D3DFMT_X4R4G4B4");
  // A format without a name of its own here gives "none", which differs from the text for UNKNOWN.
  EXPECT_STREQ(BackBufferFormatName(D3DFMT_D16), "none");
}

}  // namespace
