#include "Kernel/ZR_GameMainFrame.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// A Direct3D object that takes exactly the listed texture formats, and records what it was
// asked about.
class TextureFormatAdapter : public IDirect3D8 {
 public:
  explicit TextureFormatAdapter(std::set<D3DFORMAT> accepted) : accepted_(std::move(accepted)) {}

  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  UINT GetAdapterModeCount(UINT) override { return 0; }
  HRESULT EnumAdapterModes(UINT, UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS8*) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice8**) override {
    return D3DERR_INVALIDCALL;
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT format) override {
    EXPECT_EQ(adapter, D3DADAPTER_DEFAULT);
    EXPECT_EQ(type, D3DDEVTYPE_HAL);
    EXPECT_EQ(adapterFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(usage, 0u);
    EXPECT_EQ(resourceType, D3DRTYPE_TEXTURE);
    asked_.push_back(format);
    return accepted_.count(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  std::vector<D3DFORMAT> asked_;

 private:
  std::set<D3DFORMAT> accepted_;
};

TEST(AlphaTextureFormat, FirstAcceptedInOrderOfPreferenceElseA8R8G8B8) {
  struct Case {
    std::set<D3DFORMAT> accepted;
    D3DFORMAT chosen;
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
    TextureFormatAdapter adapter(c.accepted);
    EXPECT_EQ(ChooseAlphaTextureFormat(&adapter, D3DFMT_R5G6B5), c.chosen);
    EXPECT_EQ(adapter.asked_, c.asked);
  }
}

}  // namespace
