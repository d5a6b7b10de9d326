// Pictures for the layer's own X windows (the dialogs and the tray icons), on true-colour
// visuals.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/win32/user.h"

namespace win32 {

// The colour 0xRRGGBB as a pixel of the visual.
unsigned long PixelOf(const Visual& visual, std::uint32_t rgb);

// The icon scaled to width x height (nearest pixel), blended over the background colour
// where it is transparent; null when the visual is not true colour or nothing can be made.
// XDestroyImage frees it.
XImage* BlendedImage(Display* display, const ICON& icon, int width, int height, std::uint32_t background);

}  // namespace win32
