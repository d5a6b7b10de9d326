// Every image decoder behind one entry: any bytes must decode or fail cleanly.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx8/image.h"
#include "platform/d3dx8/image_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  d3dx8::Image image;
  if (d3dx8::DecodeImage(data, size, &image) && image.width <= 256 && image.height <= 256) {
    d3dx8::ApplyColorKey(image, 0xFF000000);
    d3dx8::Resample(image, d3dx8::RoundUpToPowerOfTwo(image.width), image.height / 2 + 1,
                    d3dx8::Filter::Triangle);
  }
  return 0;
}
