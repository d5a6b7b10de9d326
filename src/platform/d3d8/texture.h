// Textures: one GL texture with a surface per mip level. A render-target texture has one
// level whose surface the device can draw into.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_link.h"
#include "platform/d3d8/gl_api.h"
#include "platform/d3d8/ref_counted.h"
#include "platform/d3d8/surface.h"

namespace d3d8 {

// A texture's filters and address modes as GL holds them; -1 where GL's value is not known.
struct SamplerState {
  GLint magFilter = -1;
  GLint minFilter = -1;
  GLint wrapS = -1;
  GLint wrapT = -1;
};

class Texture final : public RefCounted<IDirect3DTexture8> {
 public:
  // Checks the arguments as the platform does; D3DERR_INVALIDCALL for what it refuses.
  static HRESULT Create(SharedDeviceLink link, UINT width, UINT height, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  GLuint GlName() const { return glName_; }
  // What the device last gave GL for this texture; only the device sets this texture's
  // sampling parameters.
  SamplerState& AppliedSampler() { return appliedSampler_; }

 private:
  Texture(SharedDeviceLink link, UINT width, UINT height, UINT levels, DWORD usage,
          D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;

  SharedDeviceLink link_;
  GLuint glName_ = 0;
  SamplerState appliedSampler_;
  std::vector<std::unique_ptr<Surface>> levels_;
};

// The GL texture behind a texture of this layer.
GLuint GlTextureOf(IDirect3DBaseTexture8* texture);
// The texture of this layer behind the interface; null for null.
inline Texture* TextureOf(IDirect3DBaseTexture8* texture) { return static_cast<Texture*>(texture); }

}  // namespace d3d8
