// Work on decoded pictures before they become texture levels: size rounding, the colour
// key and resampling.
#pragma once

#include "platform/d3dx8/image.h"

namespace d3dx8 {

enum class Filter {
  None,      // no scaling: the overlapping top-left part is copied, the rest is transparent black
  Point,     // nearest source pixel
  Linear,    // bilinear: the two nearest source pixels on each axis
  Triangle,  // tent filter as wide as the scale factor, so shrinking averages every pixel
};

// The filter a D3DX_FILTER_ value names (its low byte; the high bits are options);
// D3DX_DEFAULT gives whenDefault. False for a value that names no filter.
bool FilterFromFlags(uint32_t flags, Filter whenDefault, Filter* out);

// The smallest power of two at least n (1 for 0).
uint32_t RoundUpToPowerOfTwo(uint32_t n);

// Every pixel equal to key becomes transparent black; a key of 0 changes nothing.
void ApplyColorKey(Image& image, uint32_t key);

// The picture scaled to width x height (both at least 1) with the filter.
Image Resample(const Image& source, uint32_t width, uint32_t height, Filter filter);

}  // namespace d3dx8
