/*
 * Answers what the single adapter offers from fixed tables and constants; only the desktop mode is
 * asked of the window layer, afresh at each call. Nothing here keeps state, so the queries can
 * come in any order.
 */
#include "platform/d3d8/adapter.h"

#include "platform/win32/window.h"

namespace d3d8 {

namespace {

// The image is always 800 x 600, scaled onto the desktop when full screen.
constexpr D3DDISPLAYMODE kFullScreenModes[] = {
    {800, 600, 60, D3DFMT_R5G6B5},
    {800, 600, 60, D3DFMT_X8R8G8B8},
};

}  // namespace

// When the desktop cannot be read, mode is left untouched, so its fields mean something only after
// D3D_OK.
HRESULT DesktopDisplayMode(D3DDISPLAYMODE* mode) {
  win32::DesktopMode desktop;
  if (!win32::GetDesktopMode(&desktop)) return D3DERR_NOTAVAILABLE;
  mode->Width = static_cast<UINT>(desktop.width);
  mode->Height = static_cast<UINT>(desktop.height);
  mode->RefreshRate = static_cast<UINT>(desktop.refreshRate);
  mode->Format = desktop.bitsPerPixel <= 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  return D3D_OK;
}

// The span views a static array, so it stays valid for the whole run.
std::span<const D3DDISPLAYMODE> FullScreenModes() { return kFullScreenModes; }

bool IsDisplayFormat(D3DFORMAT format) {
  return format == D3DFMT_R5G6B5 || format == D3DFMT_X8R8G8B8;
}

// Wider than IsDisplayFormat: A8R8G8B8 passes here but not there.
bool IsBackBufferFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return true;
    default:
      return false;
  }
}

D3DCAPS8 AdapterCaps() {
  D3DCAPS8 caps = {};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.MaxTextureWidth = kMaxTextureSide;
  caps.MaxTextureHeight = kMaxTextureSide;
  caps.MaxActiveLights = 8;
  caps.MaxVertexBlendMatrices = 4;
  caps.MaxSimultaneousTextures = 1;
  caps.MaxStreams = 1;
  caps.MaxPrimitiveCount = 0xFFFFF;
  // The highest value a 16-bit index can hold.
  caps.MaxVertexIndex = 0xFFFF;
  return caps;
}

}  // namespace d3d8
