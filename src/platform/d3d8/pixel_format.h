// The colour formats surfaces hold, as bytes in memory and as 0xAARRGGBB values.
#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8.h"

namespace d3d8 {

// Bytes per pixel of a colour format this layer can store, 0 for any other.
UINT BytesPerPixel(D3DFORMAT format);

// The pixel at bytes as 0xAARRGGBB: narrow fields widened by repeating their top bits,
// formats without alpha read as opaque.
D3DCOLOR DecodePixel(D3DFORMAT format, const uint8_t* bytes);
// The colour narrowed to the format (each field keeps its top bits) and written at bytes.
void EncodePixel(D3DFORMAT format, D3DCOLOR color, uint8_t* bytes);

bool IsTextureFormat(D3DFORMAT format);
bool IsRenderTargetFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);

}  // namespace d3d8
