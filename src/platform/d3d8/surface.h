// Every surface of the layer. Texture levels keep a CPU copy in the platform's layout and
// send the locked rectangle to their GL texture on unlock; render targets (render-target
// textures and the back buffer) live in GL and are read back on lock; image surfaces live
// in memory only; depth surfaces are GL renderbuffers and cannot be locked.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_link.h"
#include "platform/d3d8/gl_api.h"

namespace d3d8 {

enum class SurfaceKind { Image, TextureLevel, RenderTarget, Depth };

class Surface final : public IDirect3DSurface8 {
 public:
  // container: the object whose reference count the surface shares (its texture or the
  // device), or null for a surface counted on its own. glName: the GL texture holding the
  // pixels (level `level`), or the renderbuffer of a depth surface; the container owns it.
  Surface(SharedDeviceLink link, IUnknown* container, SurfaceKind kind, const D3DSURFACE_DESC& desc,
          GLuint glName, GLint level);
  ~Surface() override = default;

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  SurfaceKind Kind() const { return kind_; }
  const D3DSURFACE_DESC& Desc() const { return desc_; }
  GLuint GlName() const { return glName_; }
  bool Contains(const RECT& rect) const;

 private:
  void ReadBack();
  void Upload(const RECT& rect);
  UINT Pitch() const { return desc_.Width * BytesPerPixelOfDesc(); }
  UINT BytesPerPixelOfDesc() const;

  SharedDeviceLink link_;
  IUnknown* container_;
  ULONG ownReferences_ = 1;
  SurfaceKind kind_;
  D3DSURFACE_DESC desc_;
  GLuint glName_;
  GLint level_;
  std::vector<uint8_t> pixels_;  // rows of Pitch() bytes, row 0 at the top
  bool locked_ = false;
  DWORD lockFlags_ = 0;
  RECT lockedRect_ = {};
};

// The GL texture binding of unit 0, restored when the scope ends.
class ScopedTextureBinding {
 public:
  explicit ScopedTextureBinding(GLuint texture);
  ~ScopedTextureBinding();
  ScopedTextureBinding(const ScopedTextureBinding&) = delete;
  ScopedTextureBinding& operator=(const ScopedTextureBinding&) = delete;

 private:
  GLint previous_ = 0;
};

}  // namespace d3d8
