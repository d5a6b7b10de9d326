// The 800 x 600 windowed device the drawing tests and benchmarks open on the real GL.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/win32/window.h"

namespace windowed_device {

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

enum class Depth { kD24S8, kNone };

inline D3DPRESENT_PARAMETERS PresentParameters(HWND window, Depth depth = Depth::kD24S8) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = kWidth;
  parameters.BackBufferHeight = kHeight;
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = TRUE;
  if (depth == Depth::kD24S8) {
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  }
  return parameters;
}

inline HRESULT Create(IDirect3D8* direct3d, HWND window, Depth depth, IDirect3DDevice8** device) {
  D3DPRESENT_PARAMETERS parameters = PresentParameters(window, depth);
  return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, device);
}

// A window with its Direct3D and device, any of them null when it could not be opened.
struct Opened {
  HWND window = nullptr;
  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* device = nullptr;
};

// One window and device serve every test of a program and are never closed: closing them
// unloads the GL driver, whose own set-up allocations leak checking would then report.
// (Tests that must open and close devices keep the driver's modules loaded instead.)
// The first call opens them; later calls get the same, whatever they ask for.
inline const Opened& KeptForTheProgram(const char* title, Depth depth) {
  static const Opened kept = [&] {
    Opened opened;
    opened.window = win32::CreateGameWindow(title, kWidth, kHeight);
    if (opened.window) opened.direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (opened.direct3d) Create(opened.direct3d, opened.window, depth, &opened.device);
    return opened;
  }();
  return kept;
}

}  // namespace windowed_device
