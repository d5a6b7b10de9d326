// Reading and writing surface pixels as A8R8G8B8 pictures, through the surface's lock.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/image.h"

namespace d3dx8 {

// The rectangle of the surface a call names: null gives the whole surface. False when the
// rectangle is empty or reaches outside the surface.
bool ResolveRect(const D3DSURFACE_DESC& desc, const RECT* rect, RECT* out);

// rect (null: all) of the surface, converted from its format.
HRESULT ReadSurface(IDirect3DSurface8* surface, const RECT* rect, Image* out);
// The picture, of rect's size, converted to the surface's format and written into rect.
HRESULT WriteSurface(IDirect3DSurface8* surface, const RECT& rect, const Image& image);

// Writes a stderr line tagged "D3DX: ".
void LogFailure(const char* what);

}  // namespace d3dx8
