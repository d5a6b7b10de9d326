// Pixel work of the graph server on Direct3D textures, and the names its log lines give
// formats and results.
#pragma once

#include "platform/d3d8/d3d8.h"

// Writes the mask's intensity (the red byte of its A8R8G8B8 level 0) into the alpha of the
// texture's level 0, by the texture's format: all of it for A8R8G8B8, X8R8G8B8 and
// A8R3G3B2, the high nibble for A4R4G4B4, the top bit for A1R5G5B5; other formats stay as
// they are. Pixels outside the mask get 255. Nothing when either texture is null.
void CopyMaskToAlpha(IDirect3DTexture8* texture, IDirect3DTexture8* mask);

// Loads every level of the texture from its level 0 with the linear filter.
void FillMipLevels(IDirect3DTexture8* texture);

// "D3DFMT_A8R8G8B8" and the like for the five formats textures are made in; "none" else.
const char* TextureFormatName(D3DFORMAT format);
// "E_OUTOFMEMORY", "D3DERR_OUTOFVIDEOMEMORY", "D3DERR_NOTAVAILABLE", "D3DERR_INVALIDCALL",
// "D3DXERR_INVALIDDATA", or "none".
const char* ResultName(HRESULT result);
