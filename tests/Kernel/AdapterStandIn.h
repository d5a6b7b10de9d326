// A Direct3D object with the display modes and formats a test gives it, which records
// what it was asked. It makes no devices.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "platform/d3d8/d3d8.h"

class AdapterStandIn : public IDirect3D8 {
 public:
  // The full-screen modes, and the back-buffer formats (on any of them) and texture formats
  // it takes.
  std::vector<D3DDISPLAYMODE> modes;
  std::set<D3DFORMAT> backBuffers;
  std::set<D3DFORMAT> textures;

  std::vector<D3DFORMAT> texturesAsked;
  std::vector<D3DFORMAT> texturesAskedOn;
  std::vector<std::pair<D3DFORMAT, D3DFORMAT>> backBuffersAsked;  // (mode, back buffer)

  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  UINT GetAdapterModeCount(UINT) override { return static_cast<UINT>(modes.size()); }
  HRESULT EnumAdapterModes(UINT, UINT mode, D3DDISPLAYMODE* result) override {
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *result = modes[mode];
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          BOOL) override {
    backBuffersAsked.emplace_back(displayFormat, backBufferFormat);
    return backBuffers.count(backBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  // Questions about anything but a plain texture of the HAL device on the default adapter.
  int otherFormatQuestions = 0;

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT format) override {
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || usage != 0 ||
        resourceType != D3DRTYPE_TEXTURE) {
      ++otherFormatQuestions;
      return D3DERR_NOTAVAILABLE;
    }
    texturesAsked.push_back(format);
    texturesAskedOn.push_back(adapterFormat);
    return textures.count(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS8*) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice8**) override {
    return D3DERR_INVALIDCALL;
  }
};
