// Textures made blank or from image files: decode, key, scale to level 0, then make each
// further level from the one above.
#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/image.h"
#include "platform/d3dx8/image_filter.h"
#include "platform/d3dx8/surface_pixels.h"
#include "platform/win32/win32.h"

namespace {

using d3dx8::Image;

constexpr UINT kDefaultSide = 256;
// Larger files are refused before they are read; no picture the decoders accept needs more.
constexpr std::streamoff kMaxFileBytes = 256 << 20;

// Both 0 and D3DX_DEFAULT leave the choice to the function.
bool IsDefault(UINT value) { return value == D3DX_DEFAULT || value == 0; }

// Level 0 plus one level for each halving of the longer side down to 1: 256 by 64 gives 1 + 8 = 9.
UINT FullChainLength(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT side = std::max(width, height); side > 1; side >>= 1) ++levels;
  return levels;
}

// The texture format for a file's own: what the device takes, keeping alpha when the file
// has it.
D3DFORMAT TextureFormatFor(D3DFORMAT source) {
  // Luminance has no alpha, so it must not fall to the default below, which picks a format with
  // alpha.
  if (source == D3DFMT_L8) return D3DFMT_X8R8G8B8;
  switch (source) {
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return source;
    case D3DFMT_R8G8B8:
    case D3DFMT_X1R5G5B5: return D3DFMT_X8R8G8B8;
    default: return D3DFMT_A8R8G8B8;
  }
}

// Halves a size the device cannot hold until it fits, as D3DX does.
void FitToDevice(IDirect3DDevice8* device, UINT* width, UINT* height) {
  // Each side is halved on its own, so the proportions can change: with a limit of 1024, 4096 by
  // 512 becomes 1024 by 512. A limit reported as 0 counts as no limit, and when the caps cannot be
  // read the size stays as it was.
  D3DCAPS8 caps{};
  if (FAILED(device->GetDeviceCaps(&caps))) return;
  while (caps.MaxTextureWidth > 0 && *width > caps.MaxTextureWidth) *width = std::max(1u, *width / 2);
  while (caps.MaxTextureHeight > 0 && *height > caps.MaxTextureHeight) *height = std::max(1u, *height / 2);
}

HRESULT WriteLevel(IDirect3DTexture8* texture, UINT level, const Image& image) {
  IDirect3DSurface8* surface = nullptr;
  HRESULT hr = texture->GetSurfaceLevel(level, &surface);
  if (FAILED(hr)) return hr;
  // The image must have exactly the level's size, since WriteSurface refuses a picture that
  // differs from its rectangle. The reference from GetSurfaceLevel is released whether or not the
  // write succeeds.
  hr = d3dx8::WriteSurface(surface, RECT{0, 0, LONG(image.width), LONG(image.height)}, image);
  surface->Release();
  return hr;
}

HRESULT FillLevels(IDirect3DTexture8* texture, const Image& picture, d3dx8::Filter filter,
                   d3dx8::Filter mipFilter) {
  // Holds the level just written, at full A8R8G8B8 precision, so that the next one is made from it
  // and not from a copy already reduced to the texture's format.
  Image above;
  for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(level, &desc);
    if (FAILED(hr)) return hr;
    Image image = level == 0 ? d3dx8::Resample(picture, desc.Width, desc.Height, filter)
                             : d3dx8::Resample(above, desc.Width, desc.Height, mipFilter);
    hr = WriteLevel(texture, level, image);
    if (FAILED(hr)) return hr;
    above = std::move(image);
  }
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  if (IsDefault(width)) width = kDefaultSide;
  if (IsDefault(height)) height = kDefaultSide;
  // A count of 0 asks CreateTexture for the whole chain of levels.
  if (IsDefault(levels)) levels = 0;
  if (format == D3DFMT_UNKNOWN || format == D3DFORMAT(D3DX_DEFAULT)) format = D3DFMT_A8R8G8B8;
  return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY*, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  d3dx8::Filter scaling, mipmapping;
  if (!device || !data || !d3dx8::FilterFromFlags(filter, d3dx8::Filter::Triangle, &scaling) ||
      !d3dx8::FilterFromFlags(mipFilter, d3dx8::Filter::Linear, &mipmapping)) {
    return D3DERR_INVALIDCALL;
  }
  Image picture;
  if (!d3dx8::DecodeImage(static_cast<const uint8_t*>(data), size, &picture)) {
    d3dx8::LogFailure("image data of an unknown format, damaged or too large");
    return D3DXERR_INVALIDDATA;
  }
  // Filled before the size and format are chosen, so it describes the picture in the file and not
  // the texture. It stays filled even when a later step fails.
  if (info) {
    *info = {picture.width, picture.height, 1, 1, picture.sourceFormat, D3DRTYPE_TEXTURE,
             D3DXIMAGE_FILEFORMAT(picture.fileFormat)};
  }
  d3dx8::ApplyColorKey(picture, colorKey);
  // Only a size left to the function is rounded to a power of two; one the caller gives goes on to
  // the device limit as it is.
  if (IsDefault(width)) width = d3dx8::RoundUpToPowerOfTwo(picture.width);
  if (IsDefault(height)) height = d3dx8::RoundUpToPowerOfTwo(picture.height);
  FitToDevice(device, &width, &height);
  UINT fullChain = FullChainLength(width, height);
  // A request for more levels than the size allows is cut to the full chain: 12 levels for 256 by
  // 256 become 9.
  UINT levels = IsDefault(mipLevels) ? fullChain : std::min(mipLevels, fullChain);
  if (format == D3DFMT_UNKNOWN || format == D3DFORMAT(D3DX_DEFAULT)) format = TextureFormatFor(picture.sourceFormat);
  // Kept apart from the caller's pointer until each level is filled, so a failure releases the
  // texture and leaves *texture null.
  IDirect3DTexture8* created = nullptr;
  HRESULT hr = device->CreateTexture(width, height, levels, usage, format, pool, &created);
  if (FAILED(hr)) return hr;
  hr = FillLevels(created, picture, scaling, mipmapping);
  if (FAILED(hr)) {
    created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* device, const char* path, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !path) return D3DERR_INVALIDCALL;
  // Opened at its end so that tellg gives the length; the seek back to 0 below is needed before
  // reading.
  std::ifstream file(win32::ResolvePath(path), std::ios::binary | std::ios::ate);
  if (!file) return D3DERR_NOTFOUND;
  std::streamoff length = file.tellg();
  // This also catches the -1 that tellg gives on failure, before the length is used as a vector
  // size. The upper limit keeps the later cast to UINT exact.
  if (length <= 0 || length > kMaxFileBytes) return D3DXERR_INVALIDDATA;
  std::vector<char> bytes(static_cast<size_t>(length));
  file.seekg(0);
  if (!file.read(bytes.data(), length)) return D3DERR_NOTFOUND;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}
