// Conversion between A8R8G8B8 words and the pixels of the Direct3D formats surfaces hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/d3d8.h"

namespace d3dx8 {

// Bytes of one pixel of a format the codec handles; 0 for any other format.
size_t BytesPerPixel(D3DFORMAT format);

// count pixels of row into or out of A8R8G8B8. A format without alpha reads as opaque and
// drops the alpha it is given; channels are rounded to the nearest value the format holds.
void EncodeRow(const uint32_t* argb, size_t count, D3DFORMAT format, uint8_t* row);
void DecodeRow(const uint8_t* row, size_t count, D3DFORMAT format, uint32_t* argb);

}  // namespace d3dx8
