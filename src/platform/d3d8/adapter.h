// What the one adapter offers: the desktop mode, the full-screen modes, the formats it
// accepts and its capabilities.
#pragma once

#include <span>

#include "platform/d3d8/d3d8.h"

namespace d3d8 {

// The largest width and height of a texture the device creates, as its caps report them.
inline constexpr UINT kMaxTextureSide = 4096;

// The desktop's size and X8R8G8B8 (R5G6B5 on a desktop of 16 bits or fewer).
HRESULT DesktopDisplayMode(D3DDISPLAYMODE* mode);
// The full-screen modes in the order they are enumerated.
std::span<const D3DDISPLAYMODE> FullScreenModes();
bool IsDisplayFormat(D3DFORMAT format);
bool IsBackBufferFormat(D3DFORMAT format);
D3DCAPS8 AdapterCaps();

}  // namespace d3d8
