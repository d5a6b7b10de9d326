/*
 * Makes the Direct3D device with its sprite and render targets, switches it between window and
 * full screen, and brings it back after a loss. CreateDirect3D runs first: it picks the formats,
 * fills the frame's two parameter sets and puts the device in both the globals and the frame. The
 * switches and RecoverDevice then release the sprite and render targets, call Reset with one of
 * those sets and remake the objects. The globals hold the references and the frame has plain
 * copies, so ReleaseDisplayObjects releases through the globals alone.
 */
#include "Kernel/ZR_DisplayDevice.h"

#include <algorithm>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Log.h"

IDirect3D8* GlobalDirect3D = nullptr;
IDirect3DDevice8* GlobalDevice = nullptr;
ID3DXSprite* GlobalSprite = nullptr;
// The format of the display mode found by ChooseBackBufferFormat, D3DFMT_UNKNOWN when no mode
// fits; the alpha texture format is chosen against it.
D3DFORMAT GlobalAdapterFormat = D3DFMT_UNKNOWN;
D3DFORMAT GlobalBackBufferFormat = D3DFMT_UNKNOWN;
D3DFORMAT GlobalTextureFormat = D3DFMT_UNKNOWN;
// Nonzero makes RecoverDevice reset a device that reports no loss.
BYTE GlobalResetNeeded = 0;

namespace {

// The module the device's failures are reported from.
constexpr char kModule[] = "ZR_GameMainFrame.cpp";
constexpr char kDriverUserMessage[] = "Unable to initialize DirectX drivers.";
constexpr UINT kBackBufferWidth = 800;
constexpr UINT kBackBufferHeight = 600;
constexpr float kNear = 1.0f;
constexpr float kFar = 500000.0f;
// D3DCREATE_FPU_PRESERVE keeps the caller's floating-point precision, which Direct3D would
// otherwise lower to single for the whole thread.
constexpr DWORD kSoftwareVertexProcessing =
    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
constexpr DWORD kHardwareVertexProcessing =
    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

[[noreturn]] void ThrowDriverError(const char* message, int line) {
  throw CZR_FatalExeption(message, kDriverUserMessage, kModule, line, false, true, false);
}

// A windowed Direct3D 8 device needs the desktop's format for its back buffer and the default
// presentation interval, 0; full screen flips, once per vertical retrace.
D3DPRESENT_PARAMETERS PresentParameters(HWND window, D3DFORMAT format, bool windowed) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = kBackBufferWidth;
  parameters.BackBufferHeight = kBackBufferHeight;
  parameters.BackBufferFormat = format;
  parameters.BackBufferCount = 1;
  parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  parameters.SwapEffect = windowed ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_FLIP;
  parameters.hDeviceWindow = window;
  parameters.Windowed = windowed ? TRUE : FALSE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.FullScreen_RefreshRateInHz = 0;
  parameters.FullScreen_PresentationInterval = windowed ? 0 : D3DPRESENT_INTERVAL_ONE;
  return parameters;
}

// Changes both sets in the frame, so the fallback to a 16-bit depth buffer also holds for later
// resets and switches.
void UseDepth16(CZR_GameMainFrame* frame) {
  frame->m_FullScreenParameters.AutoDepthStencilFormat = D3DFMT_D16;
  frame->m_WindowedParameters.AutoDepthStencilFormat = D3DFMT_D16;
}

// The format itself when the device takes it as a full-screen back buffer on the mode,
// else the twin when it takes that, else 0.
D3DFORMAT AcceptedBackBuffer(IDirect3D8* direct3d, D3DFORMAT mode, D3DFORMAT twin) {
  for (D3DFORMAT format : {mode, twin}) {
    if (SUCCEEDED(direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode, format, FALSE))) {
      return format;
    }
  }
  return D3DFMT_UNKNOWN;
}

HRESULT CreateDevice(CZR_GameMainFrame* frame, DWORD behaviour, D3DPRESENT_PARAMETERS* parameters) {
  return GlobalDirect3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, frame->m_hWnd, behaviour,
                                      parameters, &GlobalDevice);
}

void CreateSprite(CZR_GameMainFrame* frame) {
  // An existing sprite is kept. When there is no device or the creation fails, the frame's copy
  // becomes null like the global.
  if (!GlobalSprite && GlobalDevice) D3DXCreateSprite(GlobalDevice, &GlobalSprite);
  frame->m_pSprite = GlobalSprite;
}

// The references others still hold of the sprite.
ULONG ReleaseSprite(CZR_GameMainFrame* frame) {
  const ULONG left = GlobalSprite ? GlobalSprite->Release() : 0;
  GlobalSprite = nullptr;
  frame->m_pSprite = nullptr;
  return left;
}

// What every Reset is followed by: the render targets, the sprite, the lights and the
// level's camera.
void RemakeDeviceObjects(CZR_GameMainFrame* frame) {
  // The order of the calls matters little to the Reset, but all of them need it to have succeeded:
  // a Reset drops lights and transforms along with the other device state.
  frame->CreateDynamicTextures();
  CreateSprite(frame);
  frame->SetupLights();
  SetLevelCamera(frame);
}

// A Reset with the set of parameters; when it fails, both sets take D16 and it is tried
// once more.
HRESULT ResetDevice(CZR_GameMainFrame* frame, D3DPRESENT_PARAMETERS* parameters) {
  if (!frame->m_pDevice) return D3DERR_INVALIDCALL;
  HRESULT result = frame->m_pDevice->Reset(parameters);
  if (FAILED(result)) {
    // The callers pass a pointer to one of the frame's own sets, so this change reaches the
    // parameters of the second try.
    UseDepth16(frame);
    result = frame->m_pDevice->Reset(parameters);
  }
  return result;
}

// The switch of SetWindowed and SetFullScreen around its Reset: everything made on the
// device is let go first and made again afterwards.
HRESULT SwitchDevice(CZR_GameMainFrame* frame, DWORD style, bool windowed,
                     D3DPRESENT_PARAMETERS* parameters) {
  if (CZR_InputManager* input = frame->m_pInputManager) {
    if (windowed) {
      input->SetWindowed();
    } else {
      input->SetFullScreen();
    }
  }
  SetWindowLongPtrA(frame->m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style));
  frame->m_bWindowed = windowed ? 1 : 0;
  // Reset fails while resources of the default pool exist, so the sprite and the render targets
  // must go before it.
  ReleaseSprite(frame);
  frame->ReleaseDynamicTextures();
  const HRESULT result = ResetDevice(frame, parameters);
  // After a failure the window style and m_bWindowed already show the new mode, while the sprite
  // and render targets stay released.
  if (FAILED(result)) return result;
  RemakeDeviceObjects(frame);
  return result;
}

// Lets go of the interfaces in the reverse order of their making. The nulls allow a second call,
// and the record keeps its width and height, from which CreateObjects can make them again.
void ReleaseObjects(DynamicTexture* record) {
  if (record->renderToSurface) record->renderToSurface->Release();
  if (record->surface) record->surface->Release();
  if (record->texture) record->texture->Release();
  record->renderToSurface = nullptr;
  record->surface = nullptr;
  record->texture = nullptr;
}

// Writes over the record's pointers without releasing them, so they must be null on entry. A
// failure part way leaves the interfaces made so far in the record, for ReleaseObjects to release.
HRESULT CreateObjects(IDirect3DDevice8* device, DynamicTexture* record) {
  if (!device) return D3DERR_INVALIDCALL;
  HRESULT result = device->CreateTexture(static_cast<UINT>(record->width), static_cast<UINT>(record->height),
                                         1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                         &record->texture);
  if (FAILED(result)) return result;
  result = record->texture->GetSurfaceLevel(0, &record->surface);
  if (FAILED(result)) return result;
  D3DSURFACE_DESC desc = {};
  result = record->surface->GetDesc(&desc);
  if (FAILED(result)) return result;
  return D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, FALSE, D3DFMT_UNKNOWN,
                                   &record->renderToSurface);
}

}  // namespace

int ProbeDirectXVersion() { return kDirectX8; }

const char* BackBufferFormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_UNKNOWN:
      return "D3DFMT_UNKNOWN";
    case D3DFMT_R8G8B8:
      return "D3DFMT_R8G8B8";
    case D3DFMT_A8R8G8B8:
      return "D3DFMT_A8R8G8B8";
    case D3DFMT_X8R8G8B8:
      return "D3DFMT_X8R8G8B8";
    case D3DFMT_R5G6B5:
      return "D3DFMT_R5G6B5";
    case D3DFMT_X1R5G5B5:
      return "D3DFMT_X1R5G5B5";
    case D3DFMT_A1R5G5B5:
      return "D3DFMT_A1R5G5B5";
    case D3DFMT_A4R4G4B4:
      return "D3DFMT_A4R4G4B4";
    case D3DFMT_R3G3B2:
      return "D3DFMT_R3G3B2";
    case D3DFMT_A8:
      return "D3DFMT_A8";
    case D3DFMT_A8R3G3B2:
      return "D3DFMT_A8R3G3B2";
    case D3DFMT_X4R4G4B4:
      return "D3DFMT_X4R4G4B4";
    default:
      return "none";
  }
}

void LogDeviceResult(HRESULT result) {
  switch (result) {
    case D3D_OK:
      Log("Result=D3D_OK\n");
      return;
    case D3DERR_OUTOFVIDEOMEMORY:
      Log("Result=D3DERR_OUTOFVIDEOMEMORY\n");
      return;
    case D3DERR_NOTAVAILABLE:
      Log("Result=D3DERR_NOTAVAILABLE\n");
      return;
    case D3DERR_INVALIDCALL:
      Log("Result=D3DERR_INVALIDCALL\n");
      return;
    // Other results write nothing, not even a line end.
    default:
      return;
  }
}

D3DFORMAT ChooseBackBufferFormat(IDirect3D8* direct3d) {
  Log("CDF: ");
  GlobalAdapterFormat = D3DFMT_UNKNOWN;
  const UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
  // The first 800 x 600 mode with one of the four formats wins, whatever the later modes offer;
  // modes that cannot be read are passed over.
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode = {};
    if (FAILED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode))) continue;
    if (mode.Width != kBackBufferWidth || mode.Height != kBackBufferHeight) continue;
    if (mode.Format != D3DFMT_A8R8G8B8 && mode.Format != D3DFMT_R5G6B5 &&
        mode.Format != D3DFMT_X1R5G5B5 && mode.Format != D3DFMT_X4R4G4B4) {
      continue;
    }
    Log("FF = 800X600 " + std::string(BackBufferFormatName(mode.Format)) + " ");
    GlobalAdapterFormat = mode.Format;
    break;
  }
  switch (GlobalAdapterFormat) {
    // Taken without asking the device, as this format has no twin with or without alpha. For a
    // mode of D3DFMT_X1R5G5B5, by contrast, that format is tried first, then D3DFMT_A1R5G5B5.
    case D3DFMT_R5G6B5:
      return D3DFMT_R5G6B5;
    case D3DFMT_X1R5G5B5:
      return AcceptedBackBuffer(direct3d, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5);
    case D3DFMT_X4R4G4B4:
      return AcceptedBackBuffer(direct3d, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4);
    case D3DFMT_A8R8G8B8:
      // Leaving this mode without a format made the switch to full screen fail.
      return AcceptedBackBuffer(direct3d, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8);
    default:
      return D3DFMT_UNKNOWN;
  }
}

HRESULT CreateDirect3D(CZR_GameMainFrame* frame, const DisplayPlatform& platform) {
  // The version failure sets the last flag of the exception instead of the driver-error flag, and
  // carries no messages of its own.
  if (platform.probeVersion() < kDirectX8) {
    throw CZR_FatalExeption(nullptr, nullptr, kModule, __LINE__, false, false, true);
  }
  GlobalDirect3D = platform.createDirect3D();
  if (!GlobalDirect3D) ThrowDriverError("Can't create and initialize Direct3D", __LINE__);
  D3DDISPLAYMODE desktop = {};
  if (FAILED(GlobalDirect3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
    ThrowDriverError("Can't create and initialize Direct3D", __LINE__);
  }

  GlobalBackBufferFormat = ChooseBackBufferFormat(GlobalDirect3D);
  Log("BBF=" + std::string(BackBufferFormatName(GlobalBackBufferFormat)) + "\n");
  GlobalTextureFormat = ChooseAlphaTextureFormat(GlobalDirect3D, GlobalAdapterFormat);
  Log("TTF: " + std::string(BackBufferFormatName(GlobalTextureFormat)));
  frame->m_PlainTextureFormat = D3DFMT_R5G6B5;
  frame->m_AlphaTextureFormat = GlobalTextureFormat;

  frame->m_FullScreenParameters = PresentParameters(frame->m_hWnd, GlobalBackBufferFormat, false);
  frame->m_WindowedParameters = PresentParameters(frame->m_hWnd, desktop.Format, true);
  // The full-screen set has its copy of the chosen format by now; from here on the global holds
  // the desktop's format.
  GlobalBackBufferFormat = desktop.Format;
  D3DCAPS8 caps = {};
  // The capability is only logged: the full-screen set asks for D3DPRESENT_INTERVAL_ONE either
  // way.
  const bool intervalOne =
      SUCCEEDED(GlobalDirect3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) &&
      (caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE);
  Log(intervalOne ? "FS_PI=D3DPRESENT_INTERVAL_ONE\n" : "FS_PI=D3DPRESENT_INTERVAL_DEFAULT\n");

  const bool windowed = frame->m_bWindowed != 0;
  D3DPRESENT_PARAMETERS* parameters =
      windowed ? &frame->m_WindowedParameters : &frame->m_FullScreenParameters;
  HRESULT result =
      CreateDevice(frame, windowed ? kSoftwareVertexProcessing : kHardwareVertexProcessing, parameters);
  if (!windowed) {
    Log("ATC 3DDevice: ");
    LogDeviceResult(result);
  }
  if (FAILED(result)) {
    // parameters points into the frame, so the second try sees the 16-bit depth format set here.
    UseDepth16(frame);
    // The second try uses software vertex processing in full screen too, so it gives up both
    // hardware vertex processing and the 24-bit depth buffer at once.
    result = CreateDevice(frame, kSoftwareVertexProcessing, parameters);
    if (!windowed) {
      Log("STC 3DDevice: ");
      LogDeviceResult(result);
    }
    if (FAILED(result)) ThrowDriverError("Can't create and initialize Direct3D", __LINE__);
  }

  // The frame gets a copy of the pointer without a reference of its own. CreateSprite below reads
  // the global, which must be set by then.
  frame->m_pDevice = GlobalDevice;
  frame->m_nPictureWidth = static_cast<WORD>(parameters->BackBufferWidth);
  frame->m_nPictureHeight = static_cast<WORD>(parameters->BackBufferHeight);
  CreateSprite(frame);
  GlobalDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  return D3D_OK;
}

// Passes the frame's stored camera to SetCamera again, with near and far planes at 1 and 500000,
// since a Reset loses the device's transforms.
void SetLevelCamera(CZR_GameMainFrame* frame) {
  const FrameCamera& c = frame->m_Camera;
  frame->SetCamera(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0], c.up[1],
                   c.up[2], c.fov, true, kNear, kFar);
}

// True means that drawing can go on, which includes having no device at all; false means that the
// caller has to try again later.
bool RecoverDevice(CZR_GameMainFrame* frame) {
  IDirect3DDevice8* device = frame->m_pDevice;
  if (!device) return true;
  const HRESULT state = device->TestCooperativeLevel();
  // A lost device cannot be reset yet. Only once it reports D3DERR_DEVICENOTRESET, or a reset was
  // asked for on a working device, do the steps below run.
  if (state == D3DERR_DEVICELOST) return false;
  if (state != D3DERR_DEVICENOTRESET && !GlobalResetNeeded) return true;
  // A count above 0 means that someone else still holds the sprite, and Reset would fail with it
  // alive.
  if (ReleaseSprite(frame) != 0) return false;
  if (FAILED(frame->ReleaseDynamicTextures())) return false;
  D3DPRESENT_PARAMETERS* parameters = &frame->m_FullScreenParameters;
  if (frame->m_bWindowed) {
    // The desktop's format may have changed since the set was filled, and a windowed back buffer
    // has to match it.
    D3DDISPLAYMODE desktop = {};
    if (!GlobalDirect3D || FAILED(GlobalDirect3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
      ThrowDriverError("Can't create and initialize Direct3D", __LINE__);
    }
    frame->m_WindowedParameters.BackBufferFormat = desktop.Format;
    parameters = &frame->m_WindowedParameters;
  }
  if (FAILED(device->Reset(parameters))) return false;
  RemakeDeviceObjects(frame);
  // Cleared only after the Reset succeeded, so a request outlives the attempts that return false.
  GlobalResetNeeded = 0;
  return true;
}

void ReleaseDisplayObjects() {
  // What was made on the device goes before the device, and the device before the Direct3D object
  // that created it.
  if (GlobalSprite) GlobalSprite->Release();
  if (GlobalDevice) GlobalDevice->Release();
  if (GlobalDirect3D) GlobalDirect3D->Release();
  GlobalSprite = nullptr;
  GlobalDevice = nullptr;
  GlobalDirect3D = nullptr;
}

void RemoveDynamicTexture(CZR_GameMainFrame* frame, DynamicTexture* record) {
  CPtrArray<DynamicTexture>* list = frame->m_pDynamicTextures;
  if (!list || !record) return;
  DynamicTexture** const end = list->m_ppItems + list->m_nCount;
  DynamicTexture** const found = std::find(list->m_ppItems, end, record);
  // A record that is not in the list is left alone, neither released nor deleted; one that is in
  // it belongs to the list and is gone after this call.
  if (found == end) return;
  list->RemoveAt(static_cast<std::uint16_t>(found - list->m_ppItems));
  ReleaseObjects(record);
  delete record;
}

// ---------------------------------------------------------------------------------------
// The frame's device operations.

HRESULT CZR_GameMainFrame::CreateDynamicTextures() {
  if (!m_pDynamicTextures) return D3D_OK;
  for (std::uint16_t i = 0; i < m_pDynamicTextures->m_nCount; ++i) {
    const HRESULT result = CreateObjects(m_pDevice, m_pDynamicTextures->m_ppItems[i]);
    // Stops at the first failure: the records before it are complete, and those after it are not
    // touched.
    if (FAILED(result)) return result;
  }
  return D3D_OK;
}

HRESULT CZR_GameMainFrame::ReleaseDynamicTextures() {
  if (!m_pDynamicTextures) return D3D_OK;
  for (std::uint16_t i = 0; i < m_pDynamicTextures->m_nCount; ++i) {
    // The records stay in the list, so CreateDynamicTextures can make the same textures again
    // after a Reset.
    ReleaseObjects(m_pDynamicTextures->m_ppItems[i]);
  }
  return D3D_OK;
}

// A failed switch to full screen is fatal, while SetWindowed hands its result to the caller.
void CZR_GameMainFrame::SetFullScreen() {
  if (FAILED(SwitchDevice(this, WS_POPUP | WS_VISIBLE, false, &m_FullScreenParameters))) {
    ThrowDriverError("Can't set full screen", __LINE__);
  }
}

HRESULT CZR_GameMainFrame::SetWindowed() {
  return SwitchDevice(this, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true,
                      &m_WindowedParameters);
}

void CZR_GameMainFrame::RestoreDevice() {
  if (m_bWindowed) return;
  ReleaseSprite(this);
  ReleaseDynamicTextures();
  D3DFORMAT& format = m_FullScreenParameters.BackBufferFormat;
  format = format == D3DFMT_R5G6B5 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  RemakeDeviceObjects(this);
}
