// Tells an image file's format from its first bytes and hands it to that decoder.
#include <cstring>

#include "platform/d3dx8/image_decoders.h"

namespace d3dx8 {
namespace {

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// A bitmap without its file header starts with the size of one of the info headers.
bool LooksLikeDib(const uint8_t* data, size_t size) {
  if (size < 16) return false;
  uint32_t headerSize = ReadU32(data);
  uint16_t planes = ReadU16(data + 12);
  return (headerSize == 40 || headerSize == 108 || headerSize == 124) && planes == 1;
}

bool LooksLikePnm(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6');
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image* out) {
  *out = Image{};
  if (!data || size == 0) return false;
  bool decoded = false;
  ImageFileFormat format;
  if (StartsWith(data, size, "DDS ", 4)) {
    format = ImageFileFormat::Dds;
    decoded = DecodeDds(data, size, out);
  } else if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) {
    format = ImageFileFormat::Png;
    decoded = DecodePng(data, size, out);
  } else if (StartsWith(data, size, "\xff\xd8\xff", 3)) {
    format = ImageFileFormat::Jpg;
    decoded = DecodeJpeg(data, size, out);
  } else if (StartsWith(data, size, "BM", 2)) {
    format = ImageFileFormat::Bmp;
    decoded = DecodeBmp(data, size, out);
  } else if (LooksLikeDib(data, size)) {
    format = ImageFileFormat::Dib;
    decoded = DecodeDib(data, size, out);
  } else if (LooksLikePnm(data, size)) {
    format = ImageFileFormat::Ppm;
    decoded = DecodePnm(data, size, out);
  } else {
    // TGA has no signature; its decoder checks the header fields instead.
    format = ImageFileFormat::Tga;
    decoded = DecodeTga(data, size, out);
  }
  if (!decoded) {
    *out = Image{};
    return false;
  }
  out->fileFormat = format;
  return true;
}

}  // namespace d3dx8
