#include "Kernel/ZR_GameMainFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "Kernel/AdapterStandIn.h"

namespace {

TEST(AlphaTextureFormat, FirstAcceptedInOrderOfPreferenceElseA8R8G8B8) {
  struct Case {
    std::set<D3DFORMAT> accepted;
    D3DFORMAT chosen;
    // Asking stops at the first accepted format; when all three are refused, A8R8G8B8 is returned
    // without being asked about, as the last case shows.
    std::vector<D3DFORMAT> asked;
  };
  const Case cases[] = {
      {{D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5}, D3DFMT_A4R4G4B4, {D3DFMT_A4R4G4B4}},
      {{D3DFMT_A1R5G5B5, D3DFMT_A8R3G3B2}, D3DFMT_A8R3G3B2, {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2}},
      {{D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8},
       D3DFMT_A1R5G5B5,
       {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5}},
      {{D3DFMT_R5G6B5}, D3DFMT_A8R8G8B8, {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5}},
  };
  for (const Case& c : cases) {
    AdapterStandIn adapter;
    adapter.textures = c.accepted;
    EXPECT_EQ(ChooseAlphaTextureFormat(&adapter, D3DFMT_R5G6B5), c.chosen);
    EXPECT_EQ(adapter.texturesAsked, c.asked);
    for (D3DFORMAT on : adapter.texturesAskedOn) EXPECT_EQ(on, D3DFMT_R5G6B5);
    EXPECT_EQ(adapter.otherFormatQuestions, 0);
  }
}

}  // namespace
