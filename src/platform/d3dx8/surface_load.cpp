// Surface to surface copies with format conversion and scaling. The source is read whole
// before the destination is locked, so both may be one surface.
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/image_filter.h"
#include "platform/d3dx8/surface_pixels.h"

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* dest, const PALETTEENTRY*, const RECT* destRect,
                                   IDirect3DSurface8* source, const PALETTEENTRY*, const RECT* sourceRect,
                                   DWORD filter, D3DCOLOR colorKey) {
  d3dx8::Filter scaling;
  D3DSURFACE_DESC destDesc;
  RECT destArea;
  if (!dest || !source || !d3dx8::FilterFromFlags(filter, d3dx8::Filter::Triangle, &scaling) ||
      FAILED(dest->GetDesc(&destDesc)) || !d3dx8::ResolveRect(destDesc, destRect, &destArea)) {
    return D3DERR_INVALIDCALL;
  }
  d3dx8::Image picture;
  HRESULT hr = d3dx8::ReadSurface(source, sourceRect, &picture);
  if (FAILED(hr)) return hr;
  d3dx8::ApplyColorKey(picture, colorKey);
  d3dx8::Image scaled = d3dx8::Resample(picture, uint32_t(destArea.right - destArea.left),
                                        uint32_t(destArea.bottom - destArea.top), scaling);
  return d3dx8::WriteSurface(dest, destArea, scaled);
}
