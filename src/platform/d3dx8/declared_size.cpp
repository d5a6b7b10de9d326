// The size a BMP, TGA or PNM header declares, against what the bytes after it can hold.
// stb takes the declared pixel memory first and then reads on past the end of short data
// one zero byte at a time, so a few bytes claiming thousands of pixels would cost seconds
// and megabytes before failing; these checks refuse such files from their headers alone.
// Each follows the layout stb reads.
#include "platform/d3dx8/image_decoders.h"

namespace d3dx8 {
namespace {

bool SidesFit(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool IsPnmSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// 18 bytes of header, the image ID, then for a colour-mapped file as many bytes as the
// first-entry field says and the palette, then the pixels. A run-length packet is a byte and
// at least one pixel, and stands for at most 128 pixels.
bool TgaDataHoldsImage(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderSize = 18;
  constexpr uint64_t kMaxPacketPixels = 128;
  if (size < kHeaderSize) return false;
  const bool colourMapped = data[1] == 1, runLength = data[2] >= 8;
  const uint32_t width = ReadU16(data + 12), height = ReadU16(data + 14);
  const uint32_t pixelBytes = (data[16] + 7u) / 8;
  if (!SidesFit(width, height) || pixelBytes == 0) return false;
  uint64_t start = kHeaderSize + data[0];
  if (colourMapped) start += ReadU16(data + 3) + uint64_t(ReadU16(data + 5)) * ((data[7] + 7u) / 8);
  if (start > size) return false;
  const uint64_t available = size - start, pixels = uint64_t(width) * height;
  if (runLength) return pixels <= kMaxPacketPixels * (available / (1 + pixelBytes));
  return pixels * pixelBytes <= available;
}

// Rows padded to 4 bytes from the pixel offset; the last row's padding may be missing.
// Heights below zero mark rows stored from the top.
bool BmpDataHoldsImage(const uint8_t* data, size_t size) {
  constexpr uint32_t kCoreHeaderSize = 12;
  if (size < 30) return false;
  const uint32_t offset = ReadU32(data + 10);
  int64_t width, height;
  uint32_t bits;
  if (ReadU32(data + 14) == kCoreHeaderSize) {
    width = ReadU16(data + 18);
    height = ReadU16(data + 20);
    bits = ReadU16(data + 24);
  } else {
    width = int32_t(ReadU32(data + 18));
    height = int32_t(ReadU32(data + 22));
    bits = ReadU16(data + 28);
  }
  if (height < 0) height = -height;
  if (!SidesFit(width, height)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint64_t rowBytes = (uint64_t(width) * bits + 7) / 8, stride = (rowBytes + 3) / 4 * 4;
  return offset <= size && uint64_t(height - 1) * stride + rowBytes <= size - offset;
}

// "P5" (grey) or "P6" (RGB), then width, height and the largest sample value after blanks
// and comments, one blank, and the samples: two bytes each above 255. stb's own header
// reader overflows on long numbers, so the numbers are held small here.
bool PnmDataHoldsImage(const uint8_t* data, size_t size) {
  constexpr uint32_t kMaxSample = 65535;
  size_t position = 2;
  uint32_t values[3];
  for (uint32_t& value : values) {
    while (position < size && (IsPnmSpace(data[position]) || data[position] == '#')) {
      if (data[position] == '#') {
        while (position < size && data[position] != '\n' && data[position] != '\r') ++position;
      } else {
        ++position;
      }
    }
    if (position >= size || data[position] < '0' || data[position] > '9') return false;
    value = 0;
    for (; position < size && data[position] >= '0' && data[position] <= '9'; ++position) {
      value = value * 10 + uint32_t(data[position] - '0');
      if (value > kMaxSample) return false;
    }
  }
  if (!SidesFit(values[0], values[1]) || values[2] < 1) return false;
  const uint64_t channels = data[1] == '6' ? 3 : 1, sampleBytes = values[2] > 255 ? 2 : 1;
  const uint64_t start = position + 1;
  return start <= size && uint64_t(values[0]) * values[1] * channels * sampleBytes <= size - start;
}

}  // namespace d3dx8
