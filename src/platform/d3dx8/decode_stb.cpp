// BMP, DIB, TGA and PNM files through stb_image, compiled here with only those formats.
// stb reads zeros past the end of its input instead of failing, so the input is served
// through callbacks that notice a read past the end: such a file is truncated.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3dx8/image_decoders.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_MAX_DIMENSIONS 4096
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

static_assert(STBI_MAX_DIMENSIONS == d3dx8::kMaxImageSide);

namespace d3dx8 {
namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t position = 0;
  bool readPastEnd = false;
};

int ReadCallback(void* user, char* buffer, int wanted) {
  auto* reader = static_cast<Reader*>(user);
  size_t left = reader->size - reader->position;
  if (left == 0) {
    reader->readPastEnd = true;
    return 0;
  }
  size_t count = std::min(left, size_t(std::max(wanted, 0)));
  std::memcpy(buffer, reader->data + reader->position, count);
  reader->position += count;
  return int(count);
}

// A skip is not a read: a bitmap whose last row lacks its padding still decodes.
void SkipCallback(void* user, int count) {
  auto* reader = static_cast<Reader*>(user);
  if (count <= 0) return;
  reader->position = std::min(reader->size, reader->position + size_t(count));
}

int EofCallback(void* user) {
  auto* reader = static_cast<Reader*>(user);
  return reader->position >= reader->size;
}

D3DFORMAT FormatOfComponents(int components) {
  switch (components) {
    case 1: return D3DFMT_L8;
    case 2: return D3DFMT_A8L8;
    case 3: return D3DFMT_R8G8B8;
    default: return D3DFMT_A8R8G8B8;
  }
}

uint32_t ToArgb(const stbi_uc* p, int components) {
  switch (components) {
    case 1: return 0xFF000000u | uint32_t(p[0]) * 0x010101u;
    case 2: return uint32_t(p[1]) << 24 | uint32_t(p[0]) * 0x010101u;
    case 3: return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    default: return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
}

// The pixels are taken in the file's own channel count: stb's conversion between channel
// counts misreads 16-bit PNM data, so the conversion to A8R8G8B8 is done here.
bool DecodeWithStb(const uint8_t* data, size_t size, Image* out) {
  Reader reader{data, size};
  stbi_io_callbacks callbacks{ReadCallback, SkipCallback, EofCallback};
  int width = 0, height = 0, components = 0;
  stbi_uc* pixels = stbi_load_from_callbacks(&callbacks, &reader, &width, &height, &components, 0);
  if (!pixels) return false;
  if (reader.readPastEnd || width <= 0 || height <= 0 || components < 1 || components > 4) {
    stbi_image_free(pixels);
    return false;
  }
  out->width = uint32_t(width);
  out->height = uint32_t(height);
  out->pixels.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    out->pixels[i] = ToArgb(pixels + i * size_t(components), components);
  }
  out->sourceFormat = FormatOfComponents(components);
  stbi_image_free(pixels);
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Image* out) {
  return BmpDataHoldsImage(data, size) && DecodeWithStb(data, size, out);
}
bool DecodeTga(const uint8_t* data, size_t size, Image* out) {
  return TgaDataHoldsImage(data, size) && DecodeWithStb(data, size, out);
}
bool DecodePnm(const uint8_t* data, size_t size, Image* out) {
  return PnmDataHoldsImage(data, size) && DecodeWithStb(data, size, out);
}

// A DIB is a bitmap's info header, palette and pixels without the 14-byte file header;
// the file header is put back in front, with the pixel offset the info header implies.
bool DecodeDib(const uint8_t* data, size_t size, Image* out) {
  constexpr uint32_t kBitFields = 3;
  if (size < 40) return false;
  uint32_t headerSize = ReadU32(data);
  if (headerSize > size) return false;
  uint16_t bitsPerPixel = ReadU16(data + 14);
  uint32_t compression = ReadU32(data + 16);
  uint32_t coloursUsed = ReadU32(data + 32);
  if (coloursUsed == 0 && bitsPerPixel <= 8) coloursUsed = 1u << bitsPerPixel;
  if (coloursUsed > 256) return false;
  uint32_t masks = headerSize == 40 && compression == kBitFields ? 12 : 0;
  uint32_t offset = 14 + headerSize + masks + coloursUsed * 4;
  std::vector<uint8_t> file(14 + size);
  uint32_t fields[3] = {uint32_t(file.size()), 0, offset};
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 3; ++i) {
    for (int b = 0; b < 4; ++b) file[2 + i * 4 + b] = uint8_t(fields[i] >> (8 * b));
  }
  std::memcpy(file.data() + 14, data, size);
  return DecodeBmp(file.data(), file.size(), out);
}

}  // namespace d3dx8
