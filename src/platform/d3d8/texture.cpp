/*
 * Builds a GL texture together with one Surface per mip level and passes level calls on to those
 * surfaces. Create checks and adjusts the arguments before the constructor allocates anything. The
 * texture owns the GL name and the surfaces, while the surfaces count their references on the
 * texture, so a caller holding just a level keeps the whole texture alive.
 */
#include "platform/d3d8/texture.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/d3d8/adapter.h"
#include "platform/d3d8/diagnostics.h"
#include "platform/d3d8/pixel_format.h"

namespace d3d8 {

namespace {

// The bit width of the longer side counts the halvings down to 1: 256 x 64 gives 9 levels, 800 x
// 600 gives 10.
UINT FullChainLength(UINT width, UINT height) {
  return static_cast<UINT>(std::bit_width(std::max(width, height)));
}

}  // namespace

HRESULT Texture::Create(SharedDeviceLink link, UINT width, UINT height, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!link->device || width == 0 || height == 0 || width > kMaxTextureSide ||
      height > kMaxTextureSide) {
    return D3DERR_INVALIDCALL;
  }
  if (!IsTextureFormat(format)) {
    ReportUnsupported("texture format", format);
    return D3DERR_INVALIDCALL;
  }
  const UINT chain = FullChainLength(width, height);
  // Zero asks for the full chain, and a request beyond it is cut to it: 20 levels for 256 x 256
  // become 9.
  if (levels == 0 || levels > chain) levels = chain;
  if (usage & D3DUSAGE_RENDERTARGET) {
    if (!IsRenderTargetFormat(format) || pool != D3DPOOL_DEFAULT) {
      ReportUnsupported("render-target texture format", format);
      return D3DERR_INVALIDCALL;
    }
    levels = 1;
  }
  *texture = new Texture(std::move(link), width, height, levels, usage, format, pool);
  return D3D_OK;
}

Texture::Texture(SharedDeviceLink link, UINT width, UINT height, UINT levels, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : link_(std::move(link)) {
  glGenTextures(1, &glName_);
  ScopedTextureBinding binding(glName_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL's default maximum level is far higher, and a chain shorter than the full one would count as
  // incomplete under a mipmapping filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
  const SurfaceKind kind =
      (usage & D3DUSAGE_RENDERTARGET) ? SurfaceKind::RenderTarget : SurfaceKind::TextureLevel;
  for (UINT level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc = {};
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    // The shorter side reaches zero first and is held at 1: level 7 of 256 x 64 is 2 x 1.
    desc.Width = std::max(1u, width >> level);
    desc.Height = std::max(1u, height >> level);
    // Storage is RGBA8 whatever the Direct3D format, since Surface converts on upload and
    // read-back.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, desc.Width, desc.Height, 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Uses link_ because the parameter link has been moved from.
    levels_.push_back(std::make_unique<Surface>(link_, this, kind, desc, glName_, level));
  }
}

Texture::~Texture() {
  if (link_->device) glDeleteTextures(1, &glName_);
}

HRESULT Texture::GetDevice(IDirect3DDevice8** device) { return GetLinkedDevice(link_, device); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->GetDesc(desc);
}

// The reference added here lands on this texture, so the caller must release the surface to let
// the texture go.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (!surface || level >= levels_.size()) return D3DERR_INVALIDCALL;
  *surface = levels_[level].get();
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->UnlockRect();
}

// The cast is unchecked, so the pointer must come from this layer. Null gives 0, GL's name for no
// texture.
GLuint GlTextureOf(IDirect3DBaseTexture8* texture) {
  return texture ? static_cast<Texture*>(texture)->GlName() : 0;
}

}  // namespace d3d8
