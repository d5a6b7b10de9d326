// The main frame's Direct3D device on its 800 x 600 back buffer: creation after the DirectX
// version check, the choice of back-buffer, texture and depth formats, the two sets of
// present parameters, and the render-target textures that are re-created around every
// Reset. The frame's switches between windowed and full-screen operation live here too.
#pragma once

#include <functional>

#include "Kernel/ZR_GameMainFrame.h"

// A render-target texture, its level-0 surface and the render-to-surface object over it.
// The objects are released around every Reset; the record stays in the frame's list.
struct DynamicTexture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* surface = nullptr;
  ID3DXRenderToSurface* renderToSurface = nullptr;
};

// The display objects of the run; the frame's m_pDevice and m_pSprite are copies of the
// last two. The application releases them after the frame is gone (ReleaseDisplayObjects).
extern IDirect3D8* GlobalDirect3D;
extern IDirect3DDevice8* GlobalDevice;
extern ID3DXSprite* GlobalSprite;
// The format of the chosen 800 x 600 mode (0 when there is none), and the back-buffer
// format (the full-screen choice, then the desktop's once the windowed set is filled).
extern D3DFORMAT GlobalAdapterFormat;
extern D3DFORMAT GlobalBackBufferFormat;
// The texture format with alpha that the interface textures are created in.
extern D3DFORMAT GlobalTextureFormat;
// A Present failed; the device is reset in the next frame.
extern BYTE GlobalResetNeeded;

inline constexpr int kDirectX8 = 0x800;
// The DirectX generation the platform offers. Our Direct3D 8 layer is built into the
// program, so it is always there: 0x800.
int ProbeDirectXVersion();

// What device creation asks of the platform; tests replace parts of it.
struct DisplayPlatform {
  std::function<int()> probeVersion = ProbeDirectXVersion;
  std::function<IDirect3D8*()> createDirect3D = [] { return Direct3DCreate8(D3D_SDK_VERSION); };
};

// Creates the Direct3D object and the device on the frame's window in the frame's mode
// (windowed at start), fills both sets of present parameters and the frame's display
// members, creates the shared sprite and clears the back buffer and the depth buffer. A
// depth format of D24S8 that the device refuses gives way to D16 in both sets. Returns 0;
// a version below 0x800 throws CZR_FatalExeption with the DirectX-too-old flag before any
// Direct3D object exists, every other failure with the driver-error flag.
HRESULT CreateDirect3D(CZR_GameMainFrame* frame, const DisplayPlatform& platform = {});

// The full-screen back-buffer format for the first 800 x 600 mode in A8R8G8B8, R5G6B5,
// X1R5G5B5 or X4R4G4B4 (kept in GlobalAdapterFormat): R5G6B5 as it is; X1R5G5B5 and
// X4R4G4B4 themselves when the device takes them as a full-screen back buffer on that
// mode, else their alpha twins, else 0; A8R8G8B8 itself, else X8R8G8B8, likewise; 0 when
// no mode fits.
D3DFORMAT ChooseBackBufferFormat(IDirect3D8* direct3d);

// "D3DFMT_UNKNOWN" for 0, the Direct3D names of formats 20 to 30, "none" otherwise.
const char* BackBufferFormatName(D3DFORMAT format);
// Logs "Result=D3D_OK\n" and the like for D3D_OK, D3DERR_OUTOFVIDEOMEMORY,
// D3DERR_NOTAVAILABLE and D3DERR_INVALIDCALL; nothing for other results.
void LogDeviceResult(HRESULT result);

// Takes the record out of the frame's list, releases its objects and deletes it; a record
// the list does not hold is left alone.
void RemoveDynamicTexture(CZR_GameMainFrame* frame, DynamicTexture* record);

// The frame pass's device check, true when the frame may draw. False while the device is
// lost. When the device asks for a reset, or GlobalResetNeeded does: the sprite and the
// render targets are released (false when the sprite keeps references or the targets
// fail), the device is reset with the set of its mode (windowed on the desktop's format;
// false when the reset fails), then they are made again with the lights and the level's
// camera, and GlobalResetNeeded is cleared. True without a device. A desktop mode that
// cannot be read throws CZR_FatalExeption with the driver-error flag.
bool RecoverDevice(CZR_GameMainFrame* frame);

// The camera of the frame's current level (m_Camera), in perspective from 1 to 500000.
void SetLevelCamera(CZR_GameMainFrame* frame);

// Releases the sprite, the device and the Direct3D object, in this order, and clears them.
void ReleaseDisplayObjects();
