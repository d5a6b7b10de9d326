// Writers of small image files in every format the layer reads, for the tests and the
// fuzz corpus. Pictures are A8R8G8B8 words, row by row from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace image_files {

// Holds width * height words, so `At(1, 2)` in a picture 4 wide reads word 9. `At` checks no
// bounds; callers keep x below width and y below height.
struct Picture {
  uint32_t width, height;
  std::vector<uint32_t> pixels;
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

using Bytes = std::vector<uint8_t>;

// Low byte first whatever the host's byte order: 0x1234 goes out as 34 12. Bits above the low
// sixteen are dropped.
inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// For an A8R8G8B8 word, shift 0 gives blue, 8 green, 16 red and 24 alpha; the cast cuts off the
// higher channels.
inline uint8_t Channel(uint32_t c, int shift) { return uint8_t(c >> shift); }

// A picture of four solid quadrants; `corner` fills the bottom right.
inline Picture Quadrants(uint32_t width, uint32_t height, uint32_t corner = 0xFF808080) {
  Picture p{width, height, std::vector<uint32_t>(width * height)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Integer halves: with an odd size the right and bottom parts get the extra line, so width 5
      // splits into columns 0-1 and 2-4.
      bool right = x >= width / 2, bottom = y >= height / 2;
      p.pixels[y * width + x] = bottom ? (right ? corner : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000);
    }
  }
  return p;
}

// 24-bit bottom-up BMP with its 14-byte file header.
inline Bytes Bmp24(const Picture& p) {
  // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and a pitch of 12.
  uint32_t pitch = (p.width * 3 + 3) & ~3u;
  Bytes b{'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header, and also the offset of the pixels.
  // A 2 x 2 picture has pitch 8, so 54 + 16 = 70 bytes.
  Put32(b, 54 + pitch * p.height);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, p.width);
  Put32(b, p.height);
  Put16(b, 1);
  Put16(b, 24);
  // These 24 bytes complete the 40-byte info header; the zero compression field marks plain
  // pixels.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (uint32_t row = 0; row < p.height; ++row) {
    // A positive height in the header means bottom-up, so the last picture row is written first.
    uint32_t y = p.height - 1 - row;
    for (uint32_t x = 0; x < p.width; ++x) {
      uint32_t c = p.At(x, y);
      b.insert(b.end(), {Channel(c, 0), Channel(c, 8), Channel(c, 16)});
    }
    b.resize(b.size() + pitch - p.width * 3, 0);
  }
  return b;
}

// The same image as it lies in memory, starting at the info header without the file header.
inline Bytes Dib24(const Picture& p) {
  Bytes bmp = Bmp24(p);
  return Bytes(bmp.begin() + 14, bmp.end());
}

// Uncompressed true-colour TGA, 24 or 32 bits, stored top-down.
inline Bytes Tga(const Picture& p, int bits) {
  // These twelve bytes, with the two sizes, the depth and the descriptor below, make the 18-byte
  // header. Zeros here mean no identification text and no colour map.
  Bytes b(12, 0);
  b[2] = 2;  // uncompressed true colour
  Put16(b, p.width);
  Put16(b, p.height);
  b.push_back(uint8_t(bits));
  // 0x20 puts the origin at the top, matching the order of `pixels`; the low bits give the number
  // of alpha bits.
  b.push_back(uint8_t(0x20 | (bits == 32 ? 8 : 0)));
  for (uint32_t c : p.pixels) {
    b.insert(b.end(), {Channel(c, 0), Channel(c, 8), Channel(c, 16)});
    if (bits == 32) b.push_back(Channel(c, 24));
  }
  return b;
}

inline Bytes Ppm(const Picture& p) {
  // Exactly one whitespace byte may follow 255, since the binary samples start right after it.
  std::string header = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
  Bytes b(header.begin(), header.end());
  for (uint32_t c : p.pixels) b.insert(b.end(), {Channel(c, 16), Channel(c, 8), Channel(c, 0)});
  return b;
}

inline Bytes Png(const Picture& p, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = p.width;
  image.height = p.height;
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  Bytes pixels;
  for (uint32_t c : p.pixels) {
    pixels.insert(pixels.end(), {Channel(c, 0), Channel(c, 8), Channel(c, 16)});
    if (alpha) pixels.push_back(Channel(c, 24));
  }
  png_alloc_size_t size = 0;
  // Without a buffer, libpng just reports the size needed in `size`; the second call then writes
  // the file. A row stride of 0 means tightly packed rows, as built above.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes b(size);
  png_image_write_to_memory(&image, b.data(), &size, 0, pixels.data(), 0, nullptr);
  b.resize(size);
  return b;
}

inline Bytes Jpeg(const Picture& p, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // Must be set before `jpeg_create_compress`, which can already report errors. The standard
  // handler ends the process on a fatal error, so no result is checked here.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = p.width;
  cinfo.image_height = p.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Chooses defaults from the input colour space, so that is set first; the quality comes after,
  // or the defaults would replace it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(p.width * 3);
  // `jpeg_write_scanlines` advances `next_scanline`, which ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    for (uint32_t x = 0; x < p.width; ++x) {
      uint32_t c = p.At(x, cinfo.next_scanline);
      row[x * 3] = Channel(c, 16);
      row[x * 3 + 1] = Channel(c, 8);
      row[x * 3 + 2] = Channel(c, 0);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Finishing the compression has set `buffer` and `size`. The library allocated the buffer with
  // malloc, so it is copied and then freed here.
  Bytes b(buffer, buffer + size);
  std::free(buffer);
  return b;
}

// A DDS header: pixel-format flags, four-character code, bit count and masks.
inline Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t flags, uint32_t fourCC, uint32_t bits,
                       uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // Four magic bytes and a 124-byte header, 128 bytes in all; pixel data follows directly.
  Bytes h{'D', 'D', 'S', ' '};
  Put32(h, 124);
  Put32(h, 0x1007);
  Put32(h, height);
  Put32(h, width);
  for (int i = 0; i < 14; ++i) Put32(h, 0);
  Put32(h, 32);
  for (uint32_t v : {flags, fourCC, bits, r, g, b, a}) Put32(h, v);
  Put32(h, 0x1000);
  for (int i = 0; i < 4; ++i) Put32(h, 0);
  return h;
}

inline Bytes DdsArgb32(const Picture& p) {
  // The masks describe the word as `Put32` stores it, so pixels need no reordering.
  Bytes b = DdsHeader(p.width, p.height, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  for (uint32_t c : p.pixels) Put32(b, c);
  return b;
}

inline Bytes DdsR5G6B5(const Picture& p) {
  Bytes b = DdsHeader(p.width, p.height, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0);
  for (uint32_t c : p.pixels) {
    // Low bits are cut off, not rounded: 0xFF808080 gives 16, 32 and 16, which pack to 0x8410.
    Put16(b, (Channel(c, 16) >> 3) << 11 | (Channel(c, 8) >> 2) << 5 | Channel(c, 0) >> 3);
  }
  return b;
}

// The array type admits four characters and the terminator. The first lands in the low byte, so
// `Put32` writes the code in reading order.
inline constexpr uint32_t FourCC(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
         uint32_t(uint8_t(code[3])) << 24;
}

// A block-compressed DDS of one or more 4 x 4 blocks given as raw bytes.
inline Bytes DdsBlocks(uint32_t width, uint32_t height, const char (&code)[5], const Bytes& blocks) {
  // The code alone names the format, so bit count and masks stay zero. The length of `blocks` is
  // not checked against the size.
  Bytes b = DdsHeader(width, height, 0x4, FourCC(code), 0, 0, 0, 0, 0);
  b.insert(b.end(), blocks.begin(), blocks.end());
  return b;
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // `fclose` comes first in the condition so that the file is closed even after a short write; it
  // also reports buffered data that could not be written.
  return std::fclose(file) == 0 && ok;
}

}  // namespace image_files
