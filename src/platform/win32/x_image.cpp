/*
 * Turns a 32-bit icon into an XImage that the default visual can show. BlendedImage picks a source
 * pixel for each target pixel, Blended mixes it with the background by its alpha, and PixelOf fits
 * the result into the visual's channel masks.
 */
#include "platform/win32/x_image.h"

#include <X11/Xutil.h>

#include <cstdlib>

namespace win32 {
namespace {

// Scales a value of 0 to 255 to the width of the mask, rounding to the nearest step. With mask
// 0xF800 the shift is 11 and the range 31, so 128 gives (128 * 31 + 127) / 255 = 16, stored as
// 0x8000.
unsigned long Channel(unsigned long mask, std::uint32_t value) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return ((value * (mask >> shift) + 127) / 255) << shift;
}

std::uint32_t Blended(std::uint32_t argb, std::uint32_t background) {
  const std::uint32_t alpha = argb >> 24;
  std::uint32_t rgb = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t over = (argb >> shift) & 0xFF;
    const std::uint32_t under = (background >> shift) & 0xFF;
    rgb |= ((over * alpha + under * (255 - alpha)) / 255) << shift;
  }
  return rgb;
}

}  // namespace

unsigned long PixelOf(const Visual& visual, std::uint32_t rgb) {
  return Channel(visual.red_mask, (rgb >> 16) & 0xFF) | Channel(visual.green_mask, (rgb >> 8) & 0xFF) |
         Channel(visual.blue_mask, rgb & 0xFF);
}

XImage* BlendedImage(Display* display, const ICON& icon, int width, int height, std::uint32_t background) {
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (visual->c_class != TrueColor || icon.width <= 0 || icon.height <= 0 || width <= 0 || height <= 0 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height)) {
    return nullptr;
  }
  XImage* image = XCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) return nullptr;
  // Comes from malloc because XDestroyImage releases it with free; the row length is known only
  // once XCreateImage has worked it out.
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer scaling: from 32 to 16 pixels, x = 5 reads column 10.
      const std::size_t source =
          static_cast<std::size_t>(y * icon.height / height) * icon.width + static_cast<std::size_t>(x * icon.width / width);
      XPutPixel(image, x, y, PixelOf(*visual, Blended(icon.pixels[source], background)));
    }
  }
  return image;
}

}  // namespace win32
