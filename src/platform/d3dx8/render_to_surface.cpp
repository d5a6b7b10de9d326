// Scenes drawn into a render-target surface, with the device's own target put back after.
#include "platform/d3dx8/com_object.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

// Borrows the device for one scene drawn into a given surface. BeginScene saves the viewport,
// target and depth surface before switching, and EndScene or the destructor puts them back through
// GiveBack. A non-null savedTarget_ marks an open scene, so a second BeginScene or a stray
// EndScene is refused.
class RenderToSurface final : public d3dx8::ComObject<ID3DXRenderToSurface> {
 public:
  RenderToSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format)
      : ComObject(device), width_(width), height_(height), format_(format) {}

  HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) override {
    D3DSURFACE_DESC desc;
    if (!surface || savedTarget_ || FAILED(surface->GetDesc(&desc)) || desc.Width != width_ ||
        desc.Height != height_ || desc.Format != format_) {
      return D3DERR_INVALIDCALL;
    }
    // Read before the switch, because SetRenderTarget resets the viewport to cover the new target.
    device()->GetViewport(&savedViewport_);
    HRESULT hr = device()->GetRenderTarget(&savedTarget_);
    if (FAILED(hr)) return hr;
    // A device without a depth surface is a normal case; null is then handed back on restore.
    if (FAILED(device()->GetDepthStencilSurface(&savedDepth_))) savedDepth_ = nullptr;
    hr = device()->SetRenderTarget(surface, nullptr);
    if (SUCCEEDED(hr) && viewport) hr = device()->SetViewport(viewport);
    if (SUCCEEDED(hr)) hr = device()->BeginScene();
    if (FAILED(hr)) GiveBack();
    return hr;
  }

  HRESULT EndScene() override {
    if (!savedTarget_) return D3DERR_INVALIDCALL;
    HRESULT hr = device()->EndScene();
    GiveBack();
    return hr;
  }

 private:
  ~RenderToSurface() override { GiveBack(); }

  void GiveBack() {
    if (!savedTarget_) return;
    // The target goes back before the viewport, since setting it would overwrite the viewport. The
    // references obtained in BeginScene are released afterwards, and clearing the pointers makes
    // another call do nothing.
    device()->SetRenderTarget(savedTarget_, savedDepth_);
    device()->SetViewport(&savedViewport_);
    savedTarget_->Release();
    if (savedDepth_) savedDepth_->Release();
    savedTarget_ = nullptr;
    savedDepth_ = nullptr;
  }

  UINT width_, height_;
  D3DFORMAT format_;
  IDirect3DSurface8* savedTarget_ = nullptr;
  IDirect3DSurface8* savedDepth_ = nullptr;
  D3DVIEWPORT8 savedViewport_{};
};

}  // namespace

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT, ID3DXRenderToSurface** renderToSurface) {
  if (!renderToSurface) return D3DERR_INVALIDCALL;
  *renderToSurface = nullptr;
  if (!device || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  // BeginScene binds no depth surface, so a request for one is refused here.
  if (depthStencil) return D3DERR_NOTAVAILABLE;
  *renderToSurface = new RenderToSurface(device, width, height, format);
  return D3D_OK;
}
