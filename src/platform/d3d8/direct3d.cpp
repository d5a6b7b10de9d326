// The Direct3D object: the adapter's answers and device creation.
#include "platform/d3d8/adapter.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/pixel_format.h"
#include "platform/d3d8/ref_counted.h"

namespace d3d8 {

namespace {

// One adapter and the hardware device type are answered for; another pair is refused before its
// formats are looked at.
bool IsOurAdapter(UINT adapter, D3DDEVTYPE type) {
  return adapter == D3DADAPTER_DEFAULT && type == D3DDEVTYPE_HAL;
}

class Direct3D final : public RefCounted<IDirect3D8> {
 public:
  UINT GetAdapterCount() override { return 1; }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    return DesktopDisplayMode(mode);
  }

  UINT GetAdapterModeCount(UINT adapter) override {
    return adapter == D3DADAPTER_DEFAULT ? static_cast<UINT>(FullScreenModes().size()) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* result) override {
    // Valid modes run from 0 to GetAdapterModeCount - 1; a refused call leaves the result
    // untouched.
    if (adapter != D3DADAPTER_DEFAULT || !result || mode >= FullScreenModes().size()) {
      return D3DERR_INVALIDCALL;
    }
    *result = FullScreenModes()[mode];
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                          D3DFORMAT backBufferFormat, BOOL) override {
    // A wrong adapter or device type is an invalid call, an unsuitable format merely not
    // available. The unnamed last flag plays no part.
    if (!IsOurAdapter(adapter, type)) return D3DERR_INVALIDCALL;
    return IsDisplayFormat(displayFormat) && IsBackBufferFormat(backBufferFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT format) override {
    if (!IsOurAdapter(adapter, type)) return D3DERR_INVALIDCALL;
    if (!IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    bool supported = false;
    // Usage is judged before resource type: with both flags set the depth rule decides, and a
    // render target format passes whatever the resource type. With neither flag, D3DFMT_X1R5G5B5
    // passes as a surface, having 2 bytes per pixel, but fails as a texture. Other resource types
    // stay unsupported.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
      supported = IsDepthFormat(format) && resourceType == D3DRTYPE_SURFACE;
    } else if (usage & D3DUSAGE_RENDERTARGET) {
      supported = IsRenderTargetFormat(format);
    } else if (resourceType == D3DRTYPE_TEXTURE) {
      supported = IsTextureFormat(format);
    } else if (resourceType == D3DRTYPE_SURFACE) {
      supported = BytesPerPixel(format) != 0;
    }
    return supported ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    if (!IsOurAdapter(adapter, type) || !caps) return D3DERR_INVALIDCALL;
    *caps = AdapterCaps();
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    // Cleared before the checks, so a refused call leaves null and not a stale pointer.
    if (device) *device = nullptr;
    if (!IsOurAdapter(adapter, type) || !parameters) return D3DERR_INVALIDCALL;
    // The presentation's own window wins; the focus window stands in when that is null.
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    return Device::Create(window, parameters, device);
  }
};

}  // namespace

}  // namespace d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  D3DDISPLAYMODE desktop;
  // The mode itself is dropped: the query tests that the display answers, and no object is made if
  // it fails.
  if (FAILED(d3d8::DesktopDisplayMode(&desktop))) return nullptr;
  return new d3d8::Direct3D;
}
