/*
 * Copies pixels between a Direct3D surface and an Image whose layout does not depend on the
 * surface's format. Both directions settle the rectangle and check the format first, then lock
 * just that rectangle, convert it row by row and unlock it. A rectangle or format they refuse
 * gives D3DERR_INVALIDCALL before any lock is taken.
 */
#include "platform/d3dx8/surface_pixels.h"

#include <cstdio>

#include "platform/d3dx8/pixel_codec.h"

namespace d3dx8 {

bool ResolveRect(const D3DSURFACE_DESC& desc, const RECT* rect, RECT* out) {
  *out = rect ? *rect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
  // Left is at least 0 and below right, and top likewise below bottom, so callers can cast the
  // differences to unsigned sizes.
  return out->left >= 0 && out->top >= 0 && out->left < out->right && out->top < out->bottom &&
         out->right <= LONG(desc.Width) && out->bottom <= LONG(desc.Height);
}

HRESULT ReadSurface(IDirect3DSurface8* surface, const RECT* rect, Image* out) {
  D3DSURFACE_DESC desc;
  RECT area;
  if (FAILED(surface->GetDesc(&desc)) || !ResolveRect(desc, rect, &area) || BytesPerPixel(desc.Format) == 0) {
    return D3DERR_INVALIDCALL;
  }
  D3DLOCKED_RECT locked;
  HRESULT hr = surface->LockRect(&locked, &area, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  out->width = uint32_t(area.right - area.left);
  out->height = uint32_t(area.bottom - area.top);
  out->pixels.resize(size_t(out->width) * out->height);
  out->sourceFormat = desc.Format;
  const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
  // Pitch is the byte distance between rows and can exceed the rectangle's own row; pBits already
  // points at the rectangle's top-left pixel.
  for (uint32_t y = 0; y < out->height; ++y) {
    DecodeRow(bytes + ptrdiff_t(y) * locked.Pitch, out->width, desc.Format, out->Row(y));
  }
  return surface->UnlockRect();
}

HRESULT WriteSurface(IDirect3DSurface8* surface, const RECT& rect, const Image& image) {
  D3DSURFACE_DESC desc;
  RECT area;
  if (FAILED(surface->GetDesc(&desc)) || !ResolveRect(desc, &rect, &area) || BytesPerPixel(desc.Format) == 0 ||
      image.width != uint32_t(area.right - area.left) || image.height != uint32_t(area.bottom - area.top)) {
    return D3DERR_INVALIDCALL;
  }
  D3DLOCKED_RECT locked;
  HRESULT hr = surface->LockRect(&locked, &area, 0);
  if (FAILED(hr)) return hr;
  auto* bytes = static_cast<uint8_t*>(locked.pBits);
  for (uint32_t y = 0; y < image.height; ++y) {
    EncodeRow(image.Row(y), image.width, desc.Format, bytes + ptrdiff_t(y) * locked.Pitch);
  }
  return surface->UnlockRect();
}

void LogFailure(const char* what) { std::fprintf(stderr, "D3DX: %s\n", what); }

}  // namespace d3dx8
