/*
 * Implements the Direct3D 8 device on top of OpenGL: it owns the back buffer and its optional
 * depth buffer, tracks what is bound for drawing, and handles presentation, device loss, resource
 * creation, rectangle copies and clears. Creation and reset both go through
 * ApplyPresentParameters, which drops the bindings, rebuilds the buffers and attaches them again.
 * Rendering goes to a framebuffer object backed by a texture, and Present hands that texture to
 * the presenter before swapping the window. Methods that change GL state directly set stale flags
 * so that cached state is not trusted afterwards. A lost device must be polled through
 * TestCooperativeLevel before Reset accepts it.
 */
#include "platform/d3d8/device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/d3d8/adapter.h"
#include "platform/d3d8/diagnostics.h"
#include "platform/d3d8/pixel_format.h"
#include "platform/d3d8/texture.h"
#include "platform/win32/window.h"

namespace d3d8 {

namespace {

// Used when the caller leaves a back buffer dimension at zero; each dimension is filled in
// separately, so 1024 by 0 becomes 1024 by 600.
constexpr UINT kDefaultBackBufferWidth = 800;
constexpr UINT kDefaultBackBufferHeight = 600;

// An unchecked downcast: it relies on the surface having been made by this implementation. A null
// pointer stays null, so callers can test the result.
Surface* AsSurface(IDirect3DSurface8* surface) { return static_cast<Surface*>(surface); }

}  // namespace

HRESULT Device::Create(HWND window, D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  // The GL context has to be current before the constructor runs, because the constructor already
  // creates GL objects.
  if (!window || !parameters || !win32::MakeContextCurrent(window)) return D3DERR_INVALIDCALL;
  auto* created = new Device(window, Presenter::Create());
  const HRESULT result = created->ApplyPresentParameters(parameters);
  if (FAILED(result)) {
    // Construction is complete by now, so a failure is undone through the reference count, and the
    // caller's pointer stays null.
    created->Release();
    return result;
  }
  *device = created;
  return D3D_OK;
}

Device::Device(HWND window, std::unique_ptr<Presenter> presenter)
    : link_(std::make_shared<DeviceLink>()), window_(window), presenter_(std::move(presenter)),
      gammaRamp_(IdentityRamp()) {
  // Resources receive this shared link instead of owning the device, so the link can outlive it;
  // the destructor clears the pointer.
  link_->device = this;
  win32::RetainWindow(window_);
  glGenFramebuffers(1, &framebuffer_);
  // One opaque white texel: modulating with it leaves a colour unchanged.
  const GLubyte white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Adds the specular colour after texturing, so that a dark texture does not dim the highlights.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

Device::~Device() {
  // The order matters: releasing bindings compares them with the device's own surfaces, which must
  // therefore still exist. The GL objects go before the window is released.
  ReleaseBindings();
  DestroyBackBuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &whiteTexture_);
  tracer_.reset();
  presenter_.reset();
  link_->device = nullptr;
  win32::ReleaseWindow(window_);
}

// ---------------------------------------------------------------------------------------
// Parameters and the back buffer.

HRESULT Device::ApplyPresentParameters(D3DPRESENT_PARAMETERS* parameters) {
  // Works on a copy, so a rejected request leaves the caller's structure as it was. The buffers
  // and bindings are not touched until the checks and the window mode change have succeeded.
  D3DPRESENT_PARAMETERS wanted = *parameters;
  if (wanted.BackBufferWidth == 0) wanted.BackBufferWidth = kDefaultBackBufferWidth;
  if (wanted.BackBufferHeight == 0) wanted.BackBufferHeight = kDefaultBackBufferHeight;
  // A windowed caller may leave the format unknown and gets the desktop's, which must still pass
  // the format check below. In full screen an unknown format is not replaced.
  if (wanted.Windowed && wanted.BackBufferFormat == D3DFMT_UNKNOWN) {
    D3DDISPLAYMODE desktop;
    if (FAILED(DesktopDisplayMode(&desktop))) return D3DERR_NOTAVAILABLE;
    wanted.BackBufferFormat = desktop.Format;
  }
  if (wanted.BackBufferWidth > 4096 || wanted.BackBufferHeight > 4096 ||
      !IsBackBufferFormat(wanted.BackBufferFormat) || wanted.SwapEffect < D3DSWAPEFFECT_DISCARD ||
      wanted.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
    return D3DERR_INVALIDCALL;
  }
  if (wanted.EnableAutoDepthStencil && !IsDepthFormat(wanted.AutoDepthStencilFormat)) {
    ReportUnsupported("depth format", wanted.AutoDepthStencilFormat);
    return D3DERR_INVALIDCALL;
  }
  // Unlike an unsupported depth format, a multisample request is only reported, and setup goes on
  // without multisampling.
  if (wanted.MultiSampleType != D3DMULTISAMPLE_NONE) {
    ReportUnsupported("multisample type", wanted.MultiSampleType);
  }
  if (!win32::SetWindowFullScreen(window_, !wanted.Windowed)) return D3DERR_NOTAVAILABLE;
  // Windowed mode gets swap interval 0. Full screen gets 1 unless the caller asked for immediate
  // presentation, so a request for two refreshes also waits for one.
  const bool waitsForRefresh =
      !wanted.Windowed && wanted.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  win32::SetSwapInterval(window_, waitsForRefresh ? 1 : 0);

  // Bindings go first, while Forget can still recognise the back buffer and automatic depth
  // surface. Afterwards the old pointers would match nothing, and Forget would call Release on
  // destroyed objects.
  ReleaseBindings();
  DestroyBackBuffer();
  CreateBackBuffer(wanted.BackBufferWidth, wanted.BackBufferHeight, wanted.BackBufferFormat,
                   wanted.EnableAutoDepthStencil, wanted.AutoDepthStencilFormat);
  parameters_ = wanted;
  // Tells the caller which values were chosen: a request for 0 by 0 comes back as 800 by 600.
  parameters->BackBufferWidth = wanted.BackBufferWidth;
  parameters->BackBufferHeight = wanted.BackBufferHeight;
  parameters->BackBufferFormat = wanted.BackBufferFormat;
  ResetStateToDefaults();
  // Follows the state reset so that the viewport ends up covering the whole new back buffer.
  AttachRenderTarget(backBuffer_.get(), autoDepth_.get());
  inScene_ = false;
  // Cleared only on success, so a failed Reset leaves a lost device lost.
  lostPhase_ = LostPhase::None;
  return D3D_OK;
}

void Device::CreateBackBuffer(UINT width, UINT height, D3DFORMAT format, bool withDepth,
                              D3DFORMAT depthFormat) {
  glGenTextures(1, &backBufferTexture_);
  {
    ScopedTextureBinding binding(backBufferTexture_);
    // Storage is RGBA8 whatever back buffer format was requested; the requested format is recorded
    // only in the surface description.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Limits the texture to its single level. With the default mipmapped filter, an 800 by 600
    // texture would otherwise need levels 1 to 9 as well before it could be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  D3DSURFACE_DESC desc = {};
  desc.Format = format;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.Width = width;
  desc.Height = height;
  backBuffer_ =
      std::make_unique<Surface>(link_, this, SurfaceKind::RenderTarget, desc, backBufferTexture_, 0);
  if (!withDepth) return;
  glGenRenderbuffers(1, &depthRenderbuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER,
                        depthFormat == D3DFMT_D24S8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                        width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Reuses the colour description: size and pool carry over, while format and usage are replaced.
  desc.Format = depthFormat;
  desc.Usage = D3DUSAGE_DEPTHSTENCIL;
  autoDepth_ =
      std::make_unique<Surface>(link_, this, SurfaceKind::Depth, desc, depthRenderbuffer_, 0);
}

void Device::DestroyBackBuffer() {
  backBuffer_.reset();
  autoDepth_.reset();
  // GL ignores the name 0 when deleting, so a device without a depth buffer needs no special case.
  // Zeroing the names keeps a later call from deleting them twice.
  glDeleteTextures(1, &backBufferTexture_);
  glDeleteRenderbuffers(1, &depthRenderbuffer_);
  backBufferTexture_ = 0;
  depthRenderbuffer_ = 0;
}

// The device keeps a reference to what it draws with, except its own surfaces, whose
// count is the device's.
void Device::Retain(Surface* surface) {
  if (surface && surface != backBuffer_.get() && surface != autoDepth_.get()) surface->AddRef();
}

void Device::Forget(Surface* surface) {
  if (surface && surface != backBuffer_.get() && surface != autoDepth_.get()) surface->Release();
}

// Call this before DestroyBackBuffer. Pointers are cleared as they are released, so calling it
// again releases nothing twice.
void Device::ReleaseBindings() {
  for (auto& texture : textures_) {
    if (texture) texture->Release();
    texture = nullptr;
  }
  if (stream0_) stream0_->Release();
  if (indices_) indices_->Release();
  stream0_ = nullptr;
  indices_ = nullptr;
  Forget(target_);
  Forget(depth_);
  target_ = nullptr;
  depth_ = nullptr;
}

void Device::AttachRenderTarget(Surface* target, Surface* depth) {
  // New surfaces are retained before old ones are let go. If the same surface is attached again
  // and the device holds its last reference, the opposite order would destroy it.
  Retain(target);
  Retain(depth);
  Forget(target_);
  Forget(depth_);
  target_ = target;
  depth_ = depth;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->GlName(), 0);
  // Both attachments are cleared first, since the next depth buffer may fill only one of them:
  // going from D24S8 to a 16-bit format would otherwise leave the old stencil attached.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  if (depth) {
    const GLenum attachment =
        depth->Desc().Format == D3DFMT_D24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth->GlName());
  }
  // Changing the target resets the viewport to its full size with depth range 0 to 1, so a
  // caller's own viewport has to be set afterwards.
  viewport_ = {0, 0, target->Desc().Width, target->Desc().Height, 0.0f, 1.0f};
  rasterStale_ = true;
  staleTransforms_ |= kViewportPart;
}

// ---------------------------------------------------------------------------------------
// Device status, presentation and gamma.

HRESULT Device::TestCooperativeLevel() {
  // The first poll after a loss answers "lost" and moves on to the next phase; later polls answer
  // "not reset" until a reset succeeds. The sequence is therefore DEVICELOST, DEVICENOTRESET,
  // DEVICENOTRESET, and so on.
  switch (lostPhase_) {
    case LostPhase::Lost:
      lostPhase_ = LostPhase::NotReset;
      return D3DERR_DEVICELOST;
    case LostPhase::NotReset:
      return D3DERR_DEVICENOTRESET;
    default:
      return D3D_OK;
  }
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = AdapterCaps();
  return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  if (parameters_.Windowed) return DesktopDisplayMode(mode);
  *mode = {parameters_.BackBufferWidth, parameters_.BackBufferHeight, 0,
           parameters_.BackBufferFormat};
  return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  // Refused until TestCooperativeLevel has reported the loss once and advanced the phase.
  if (lostPhase_ == LostPhase::Lost) return D3DERR_DEVICELOST;
  return ApplyPresentParameters(parameters);
}

HRESULT Device::Present(const RECT* source, const RECT* dest, HWND window, const void* region) {
  // Such a request is reported, but the whole image is still shown in the device's own window.
  if (source || dest || window || region) ReportUnsupported("partial or redirected Present", 0);
  if (lostPhase_ != LostPhase::None) return D3DERR_DEVICELOST;
  int drawableWidth = 0;
  int drawableHeight = 0;
  win32::GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  // A software GL driver takes a new window size only at a swap, so the first image after
  // a resize lands at the old size: that one is shown a second time.
  const bool resized = drawableWidth != presentedWidth_ || drawableHeight != presentedHeight_;
  // The size is stored even when it is zero. A window going from 800 by 600 to 0 by 0 and back
  // therefore counts as resized on its return and is shown twice, while nothing is drawn or
  // swapped at zero size.
  presentedWidth_ = drawableWidth;
  presentedHeight_ = drawableHeight;
  for (int pass = resized ? 2 : 1; pass > 0 && drawableWidth > 0 && drawableHeight > 0; --pass) {
    presenter_->Present(backBufferTexture_, parameters_.BackBufferWidth,
                        parameters_.BackBufferHeight, drawableWidth, drawableHeight);
    if (tracer_) {
      // Widened before multiplying so the pixel count cannot overflow an int.
      tracer_->Present(static_cast<uint64_t>(drawableWidth) * drawableHeight, presenter_->ThroughRamp());
    }
    win32::SwapWindowBuffers(window_);
  }
  // The presenter works with GL directly, so the device's framebuffer is bound again and its
  // cached state is distrusted before the next draw.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  MarkAllGlStateStale();
  return D3D_OK;
}

std::vector<D3DCOLOR> Device::ReadPresentedImage() {
  // Gets the image from the presenter without swapping the window, then restores the device's
  // framebuffer just as Present does.
  std::vector<D3DCOLOR> image = presenter_->Render(
      backBufferTexture_, parameters_.BackBufferWidth, parameters_.BackBufferHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  MarkAllGlStateStale();
  return image;
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
  if (!surface || index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  *surface = backBuffer_.get();
  // The reference is counted on the device because the back buffer shares the device's count; that
  // keeps the device alive while the caller holds the surface.
  AddRef();
  return D3D_OK;
}

void Device::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
  if (!ramp) return;
  // Unknown flags are reported, but the ramp is still applied.
  if (flags != D3DSGR_NO_CALIBRATION && flags != D3DSGR_CALIBRATE) {
    ReportUnsupported("gamma ramp flags", flags);
  }
  gammaRamp_ = *ramp;
  presenter_->SetRamp(gammaRamp_);
  textureStale_ = true;
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (ramp) *ramp = gammaRamp_;
}

// ---------------------------------------------------------------------------------------
// Resources.

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
  const HRESULT result = Texture::Create(link_, width, height, levels, usage, format, pool, texture);
  // Set whatever the result, so a failed creation also makes the texture state be looked at again.
  textureStale_ = true;
  return result;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (length == 0) return D3DERR_INVALIDCALL;
  *buffer = new VertexBuffer(link_, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // Only 16-bit indices are accepted; 32-bit ones are reported and refused.
  if (format != D3DFMT_INDEX16) {
    ReportUnsupported("index format", format);
    return D3DERR_INVALIDCALL;
  }
  if (length == 0) return D3DERR_INVALIDCALL;
  *buffer = new IndexBuffer(link_, length, usage, pool);
  return D3D_OK;
}

HRESULT Device::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                   IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || width > 4096 || height > 4096) return D3DERR_INVALIDCALL;
  // A size of zero bytes per pixel marks a format that cannot be stored as a plain image.
  if (BytesPerPixel(format) == 0) {
    ReportUnsupported("image surface format", format);
    return D3DERR_INVALIDCALL;
  }
  D3DSURFACE_DESC desc = {};
  desc.Format = format;
  desc.Pool = D3DPOOL_SYSTEMMEM;
  desc.Width = width;
  desc.Height = height;
  *surface = new Surface(link_, nullptr, SurfaceKind::Image, desc, 0, 0);
  return D3D_OK;
}

HRESULT Device::CopyRects(IDirect3DSurface8* sourceSurface, const RECT* rects, UINT count,
                          IDirect3DSurface8* destSurface, const POINT* points) {
  Surface* source = AsSurface(sourceSurface);
  Surface* dest = AsSurface(destSurface);
  // No conversion or scaling takes place, so the formats must match. Depth surfaces and copies
  // within one surface are refused.
  if (!source || !dest || source == dest || source->Desc().Format != dest->Desc().Format ||
      source->Kind() == SurfaceKind::Depth || dest->Kind() == SurfaceKind::Depth) {
    return D3DERR_INVALIDCALL;
  }
  const RECT whole = {0, 0, static_cast<LONG>(source->Desc().Width),
                      static_cast<LONG>(source->Desc().Height)};
  // Without rectangles the whole source goes to the same position in the destination, and any
  // points passed are ignored.
  if (!rects) {
    rects = &whole;
    count = 1;
    points = nullptr;
  }
  // Checks every rectangle before copying, so one that is out of bounds leaves the destination
  // untouched. For example, {10, 20, 42, 36} sent to point {100, 50} must fit as {100, 50, 132,
  // 66}. Without points, a rectangle keeps its source position.
  for (UINT i = 0; i < count; ++i) {
    const RECT& from = rects[i];
    const LONG x = points ? points[i].x : from.left;
    const LONG y = points ? points[i].y : from.top;
    const RECT to = {x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    if (!source->Contains(from) || !dest->Contains(to)) return D3DERR_INVALIDCALL;
  }
  const UINT bytes = BytesPerPixel(source->Desc().Format);
  for (UINT i = 0; i < count; ++i) {
    const RECT& from = rects[i];
    const POINT at = points ? points[i] : POINT{from.left, from.top};
    const RECT to = {at.x, at.y, at.x + (from.right - from.left), at.y + (from.bottom - from.top)};
    D3DLOCKED_RECT read;
    D3DLOCKED_RECT write;
    if (FAILED(source->LockRect(&read, &from, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
    if (FAILED(dest->LockRect(&write, &to, 0))) {
      // The source is already locked here and must be unlocked before leaving.
      source->UnlockRect();
      return D3DERR_INVALIDCALL;
    }
    // Copies row by row because the two pitches can differ from each other and from the row
    // length. A 32-pixel row at 4 bytes per pixel moves 128 bytes, whatever the pitches are.
    const size_t rowBytes = static_cast<size_t>(from.right - from.left) * bytes;
    for (LONG row = 0; row < from.bottom - from.top; ++row) {
      std::memcpy(static_cast<uint8_t*>(write.pBits) + row * write.Pitch,
                  static_cast<const uint8_t*>(read.pBits) + row * read.Pitch, rowBytes);
    }
    dest->UnlockRect();
    source->UnlockRect();
  }
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Render target, scene and clearing.

HRESULT Device::SetRenderTarget(IDirect3DSurface8* targetSurface, IDirect3DSurface8* depthSurface) {
  // A null target keeps the current one, but a null depth surface removes the depth buffer. To
  // change only the target, the caller has to pass the current depth surface again.
  Surface* target = targetSurface ? AsSurface(targetSurface) : target_;
  Surface* depth = AsSurface(depthSurface);
  if (target->Kind() != SurfaceKind::RenderTarget) return D3DERR_INVALIDCALL;
  // The depth buffer may be larger than the target but not smaller in either direction. A failed
  // check leaves the previous pair attached.
  if (depth && (depth->Kind() != SurfaceKind::Depth || depth->Desc().Width < target->Desc().Width ||
                depth->Desc().Height < target->Desc().Height)) {
    return D3DERR_INVALIDCALL;
  }
  AttachRenderTarget(target, depth);
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** target) {
  if (!target) return D3DERR_INVALIDCALL;
  *target = target_;
  target_->AddRef();
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** depth) {
  if (!depth) return D3DERR_INVALIDCALL;
  *depth = depth_;
  // The caller's pointer has already been set to null when there is no depth buffer.
  if (!depth_) return D3DERR_NOTFOUND;
  depth_->AddRef();
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  // Scenes do not nest. The flag is also cleared by a successful reset, so a scene left open then
  // does not block the next BeginScene.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  // Clearing depth on a target without a depth buffer clears what else was asked for.
  if (!depth_) flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
  // Only D24S8 has stencil bits, so for other depth formats the stencil request is dropped and the
  // rest goes ahead.
  if (depth_ && depth_->Desc().Format != D3DFMT_D24S8) flags &= ~D3DCLEAR_STENCIL;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
  if (mask == 0) return D3D_OK;
  // glClear obeys the write masks, so they are opened here. This overrides the current render
  // state, which is why rasterStale_ is set at the end.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF4000 becomes red
  // 1.0, green about 0.25, blue 0 and alpha about 0.5.
  glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
               (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glClearStencil(static_cast<GLint>(stencil));
  glEnable(GL_SCISSOR_TEST);
  // Clears never reach outside the viewport, even when rectangles are given.
  const D3DRECT whole = {static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
                         static_cast<LONG>(viewport_.X + viewport_.Width),
                         static_cast<LONG>(viewport_.Y + viewport_.Height)};
  if (!rects || count == 0) {
    rects = &whole;
    count = 1;
  }
  for (DWORD i = 0; i < count; ++i) {
    // With a viewport at (100, 50) sized 200 by 100, the rectangle {0, 0, 150, 80} is cut to {100,
    // 50, 150, 80}, giving a scissor box of 50 by 30 and a traced area of 1500 pixels.
    const LONG left = std::max(rects[i].x1, whole.x1);
    const LONG top = std::max(rects[i].y1, whole.y1);
    const LONG right = std::min(rects[i].x2, whole.x2);
    const LONG bottom = std::min(rects[i].y2, whole.y2);
    // Skips rectangles that miss the viewport; a negative width or height would be an error in
    // glScissor.
    if (left >= right || top >= bottom) continue;
    // The top edge is passed on unflipped, because Direct3D's top row is row 0 of the framebuffer
    // object.
    glScissor(left, top, right - left, bottom - top);
    glClear(mask);
    if (tracer_) tracer_->Clear(static_cast<uint64_t>(right - left) * (bottom - top));
  }
  glDisable(GL_SCISSOR_TEST);
  rasterStale_ = true;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// For tests.

void SimulateDeviceLoss(IDirect3DDevice8* device) { static_cast<Device*>(device)->SimulateLoss(); }

std::vector<D3DCOLOR> ReadPresentedImage(IDirect3DDevice8* device) {
  return static_cast<Device*>(device)->ReadPresentedImage();
}

// ---------------------------------------------------------------------------------------
// For benchmarks.

void Device::TraceDraws(bool on) {
  // Turning tracing on twice keeps the running trace. Turning it off discards what has not been
  // taken, so take the trace first.
  if (on && !tracer_) tracer_ = std::make_unique<DrawTracer>();
  if (!on) tracer_.reset();
}

// Gives an empty trace while tracing is off.
DrawTrace Device::TakeDrawTrace() { return tracer_ ? tracer_->Take() : DrawTrace{}; }

// Blocks until GL has completed the commands issued so far, so that a timing taken afterwards
// includes the drawing itself.
void FinishDrawing(IDirect3DDevice8*) { glFinish(); }

void TraceDraws(IDirect3DDevice8* device, bool on) { static_cast<Device*>(device)->TraceDraws(on); }

DrawTrace TakeDrawTrace(IDirect3DDevice8* device) { return static_cast<Device*>(device)->TakeDrawTrace(); }

}  // namespace d3d8
