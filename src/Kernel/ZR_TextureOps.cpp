/*
 * Edits and names Direct3D 8 textures. CopyMaskToAlpha writes a mask into the alpha of level 0,
 * pixel by pixel through two scoped locks, and FillMipLevels derives the levels from level 0. The
 * fill therefore has to follow the mask copy if the smaller levels are to carry the new alpha. The
 * remaining functions turn format and result codes into text for messages.
 */
#include "Kernel/ZR_TextureOps.h"

#include <cstdint>

#include "Kernel/ZR_HeldInterface.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr std::uint8_t kOutsideMask = 255;

// Level 0 of a texture locked for one scope.
class LockedTop {
 public:
  LockedTop(IDirect3DTexture8* texture, DWORD flags) : m_texture(texture) {
    // Lock only after the description is known, so IsLocked also vouches for Desc. The destructor
    // unlocks just what was really locked, which lets callers return early.
    m_locked = SUCCEEDED(texture->GetLevelDesc(0, &m_desc)) &&
               SUCCEEDED(texture->LockRect(0, &m_rect, nullptr, flags));
  }
  ~LockedTop() {
    if (m_locked) m_texture->UnlockRect(0);
  }
  LockedTop(const LockedTop&) = delete;
  LockedTop& operator=(const LockedTop&) = delete;

  bool IsLocked() const { return m_locked; }
  const D3DSURFACE_DESC& Desc() const { return m_desc; }
  std::uint8_t* Row(UINT y) const {
    // Rows are Pitch bytes apart, which may exceed the width times the pixel size.
    return static_cast<std::uint8_t*>(m_rect.pBits) + std::ptrdiff_t{m_rect.Pitch} * y;
  }

 private:
  IDirect3DTexture8* m_texture;
  D3DSURFACE_DESC m_desc{};
  D3DLOCKED_RECT m_rect{};
  bool m_locked = false;
};

// Puts the value into the alpha of one pixel of the format.
void WriteAlpha(D3DFORMAT format, std::uint8_t* pixel, std::uint8_t value) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: pixel[3] = value; break;
    // Four alpha bits share this byte with red, so the low half is kept: 200 (0xC8) stores 0xC.
    case D3DFMT_A4R4G4B4: pixel[1] = static_cast<std::uint8_t>((pixel[1] & 0x0F) | (value & 0xF0)); break;
    // One bit of alpha: values from 128 up set it, lower ones clear it, and the colour bits stay.
    case D3DFMT_A1R5G5B5: pixel[1] = static_cast<std::uint8_t>((pixel[1] & 0x7F) | (value & 0x80)); break;
    case D3DFMT_A8R3G3B2: pixel[1] = value; break;
    default: break;
  }
}

// Zero marks a format that WriteAlpha does not handle; CopyMaskToAlpha relies on this to turn it
// away.
UINT BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A8R3G3B2: return 2;
    default: return 0;
  }
}

}  // namespace

void CopyMaskToAlpha(IDirect3DTexture8* texture, IDirect3DTexture8* mask) {
  if (!texture || !mask) return;
  // NOSYSLOCK avoids holding the system-wide lock during the pixel loop.
  LockedTop target(texture, D3DLOCK_NOSYSLOCK);
  if (!target.IsLocked()) return;
  LockedTop source(mask, D3DLOCK_READONLY);
  const D3DFORMAT format = target.Desc().Format;
  const UINT bytes = BytesPerPixel(format);
  // The mask is read as 4-byte pixels; one of another format cannot be read safely.
  if (!source.IsLocked() || bytes == 0 || BytesPerPixel(source.Desc().Format) != 4) return;
  for (UINT y = 0; y < target.Desc().Height; ++y) {
    std::uint8_t* row = target.Row(y);
    const bool maskRow = y < source.Desc().Height;
    for (UINT x = 0; x < target.Desc().Width; ++x) {
      // Byte 2 of a 4-byte pixel is red. The mask is not stretched: target pixels beyond its edges
      // get 255, fully opaque.
      const std::uint8_t value = maskRow && x < source.Desc().Width ? source.Row(y)[x * 4 + 2] : kOutsideMask;
      WriteAlpha(format, row + x * bytes, value);
    }
  }
}

// The texture must not be null. Each level is filtered straight from level 0, not from the level
// before it.
void FillMipLevels(IDirect3DTexture8* texture) {
  const DWORD levels = texture->GetLevelCount();
  for (DWORD level = 0; level < levels; ++level) {
    HeldInterface<IDirect3DSurface8> top;
    HeldInterface<IDirect3DSurface8> target;
    if (FAILED(texture->GetSurfaceLevel(0, top.Out())) ||
        FAILED(texture->GetSurfaceLevel(level, target.Out()))) {
      return;
    }
    // The final 0 turns colour keying off, so no colour is replaced by transparent black.
    D3DXLoadSurfaceFromSurface(target.Get(), nullptr, nullptr, top.Get(), nullptr, nullptr,
                               D3DX_FILTER_LINEAR, 0);
  }
}

// Returns string literals, so the caller has nothing to free.
const char* TextureFormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "D3DFMT_A8R8G8B8";
    case D3DFMT_R5G6B5: return "D3DFMT_R5G6B5";
    case D3DFMT_A1R5G5B5: return "D3DFMT_A1R5G5B5";
    case D3DFMT_A4R4G4B4: return "D3DFMT_A4R4G4B4";
    case D3DFMT_A8R3G3B2: return "D3DFMT_A8R3G3B2";
    default: return "none";
  }
}

const char* ResultName(HRESULT result) {
  switch (result) {
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    case D3DXERR_INVALIDDATA: return "D3DXERR_INVALIDDATA";
    // Success codes end here too, so "none" does not by itself mean an unknown error.
    default: return "none";
  }
}
