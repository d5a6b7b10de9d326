/*
 * Checks that DecodeImage turns image files held in memory into the expected pixels, and that it
 * refuses truncated, damaged or oversized ones. The inputs are mostly small valid files from the
 * image_files builders, patched at fixed header offsets or cut short to make the bad cases, and
 * tables of named cases feed them through the same assertions. One test also measures peak heap
 * use, to show that a false size is refused before memory is taken for it. The last tests cover
 * the colour key, power-of-two rounding and resampling helpers on images built in place.
 */
#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

#include "fixtures/HeapPeak.h"
#include "platform/colour_near.h"
#include "platform/d3dx8/image.h"
#include "platform/d3dx8/image_filter.h"
#include "platform/d3dx8/image_files.h"

namespace {

using d3dx8::DecodeImage;
using d3dx8::Image;
using d3dx8::ImageFileFormat;
using image_files::Bytes;
using image_files::Picture;

// White with half alpha, so a decoder that drops or forces alpha fails the cases built with it.
constexpr uint32_t kHalfWhite = 0x80FFFFFF;

// sourceFormat is the pixel layout the file itself had, as the decoder reports it; the decoded
// pixels are 32-bit ARGB whatever it says. tolerance is passed to ColourNear and is 0 except for
// JPEG and the 16-bit DDS, which lose precision.
struct FormatCase {
  const char* name;
  Bytes file;
  Picture expected;
  ImageFileFormat fileFormat;
  D3DFORMAT sourceFormat;
  int tolerance;
  bool centresOnly;  // lossy files: compare the middle of each quadrant
};

std::vector<FormatCase> FormatCases() {
  Picture opaque = image_files::Quadrants(4, 4), alpha = image_files::Quadrants(4, 4, kHalfWhite);
  // At 24 bits a 5-pixel row takes 15 bytes, which a bitmap pads to 16, so the odd size catches
  // wrong row strides. In the 16 x 16 picture each quadrant is exactly one 8 x 8 JPEG block.
  Picture odd = image_files::Quadrants(5, 3), large = image_files::Quadrants(16, 16);
  return {
      {"bmp", image_files::Bmp24(odd), odd, ImageFileFormat::Bmp, D3DFMT_R8G8B8, 0, false},
      {"dib", image_files::Dib24(odd), odd, ImageFileFormat::Dib, D3DFMT_R8G8B8, 0, false},
      {"tga 24", image_files::Tga(opaque, 24), opaque, ImageFileFormat::Tga, D3DFMT_R8G8B8, 0, false},
      {"tga 32", image_files::Tga(alpha, 32), alpha, ImageFileFormat::Tga, D3DFMT_A8R8G8B8, 0, false},
      {"ppm", image_files::Ppm(odd), odd, ImageFileFormat::Ppm, D3DFMT_R8G8B8, 0, false},
      {"png", image_files::Png(odd, false), odd, ImageFileFormat::Png, D3DFMT_R8G8B8, 0, false},
      {"png alpha", image_files::Png(alpha, true), alpha, ImageFileFormat::Png, D3DFMT_A8R8G8B8, 0, false},
      {"jpeg", image_files::Jpeg(large, 95), large, ImageFileFormat::Jpg, D3DFMT_X8R8G8B8, 8, true},
      {"dds argb", image_files::DdsArgb32(alpha), alpha, ImageFileFormat::Dds, D3DFMT_A8R8G8B8, 0, false},
      {"dds 565", image_files::DdsR5G6B5(odd), odd, ImageFileFormat::Dds, D3DFMT_R5G6B5, 4, false},
  };
}

TEST(D3dx8ImageDecode, EveryFormatDecodesToTheExpectedPixels) {
  for (const FormatCase& test : FormatCases()) {
    SCOPED_TRACE(test.name);
    Image image;
    ASSERT_TRUE(DecodeImage(test.file.data(), test.file.size(), &image));
    // The sizes are asserted before the loop because it indexes the expected picture with the
    // decoded width and height.
    ASSERT_EQ(image.width, test.expected.width);
    ASSERT_EQ(image.height, test.expected.height);
    EXPECT_EQ(image.fileFormat, test.fileFormat);
    EXPECT_EQ(image.sourceFormat, test.sourceFormat);
    for (uint32_t y = 0; y < image.height; ++y) {
      for (uint32_t x = 0; x < image.width; ++x) {
        // In the 16 x 16 JPEG this selects columns and rows 3, 4, 11 and 12, the middle 2 x 2
        // pixels of each quadrant.
        bool centre = (x % 8 == 3 || x % 8 == 4) && (y % 8 == 3 || y % 8 == 4);
        if (test.centresOnly && !centre) continue;
        EXPECT_TRUE(ColourNear(image.At(x, y), test.expected.At(x, y), test.tolerance))
            << "(" << x << ", " << y << ") " << std::hex << image.At(x, y) << " != " << test.expected.At(x, y);
      }
    }
  }
}

// Cut inside the pixel data: 13 bytes reach past a PNG's closing chunk and a bitmap's
// row padding, neither of which holds pixels.
TEST(D3dx8ImageDecode, TruncatedFilesOfEveryFormatFail) {
  for (const FormatCase& test : FormatCases()) {
    // The fixed lengths end inside or just after a header. Sizes are unsigned and keep is the
    // length the decoder may read, so a case added to FormatCases must be longer than 20 bytes.
    for (size_t keep : {test.file.size() - 13, test.file.size() / 2, size_t(20), size_t(3), size_t(0)}) {
      Image image;
      EXPECT_FALSE(DecodeImage(test.file.data(), keep, &image)) << test.name << " cut to " << keep;
      EXPECT_TRUE(image.pixels.empty());
    }
  }
}

// Past stb's 128-byte buffer a short read of the last pixels went unnoticed: the image
// decoded with those pixels never written.
TEST(D3dx8ImageDecode, LargeImagesMissingTheirLastBytesFail) {
  // The pixels take 64 * 64 * 3 = 12288 bytes, far more than that buffer. Dropping two bytes harms
  // the last pixel alone.
  Picture picture = image_files::Quadrants(64, 64);
  for (const Bytes& file : {image_files::Tga(picture, 24), image_files::Ppm(picture)}) {
    Image image;
    EXPECT_FALSE(DecodeImage(file.data(), file.size() - 2, &image)) << file.size();
  }
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(D3dx8ImageDecode, DamagedHeadersFail) {
  Picture picture = image_files::Quadrants(4, 4);
  // Overwrites bytes in a copy, so the file keeps its length and the shared png and jpeg stay
  // intact. The offset plus the number of bytes must lie within the file.
  auto damaged = [](Bytes file, size_t offset, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + long(offset));
    return file;
  };
  Bytes png = image_files::Png(picture, false);
  Bytes jpeg = image_files::Jpeg(image_files::Quadrants(16, 16), 90);
  // Finds the baseline frame header, marker FF C0, starting after the two-byte start marker.
  // Counted from the marker, the sample precision is at +4, the height at +5 and the width at +7.
  size_t frameHeader = 2;
  while (frameHeader + 1 < jpeg.size() && !(jpeg[frameHeader] == 0xFF && jpeg[frameHeader + 1] == 0xC0)) {
    ++frameHeader;
  }
  // The offsets address single header fields, for instance the bits per pixel at 28 in a bitmap or
  // the width at 12 in a TGA. Most formats here store numbers low byte first, so {0x88, 0x13} is
  // 0x1388 = 5000; JPEG stores the high byte first, hence {0x13, 0x88} for the same width.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"bmp with 7 bits a pixel", damaged(image_files::Bmp24(picture), 28, {7})},
      {"bmp pixels before the header", damaged(image_files::Bmp24(picture), 10, {4})},
      {"dib with 5000 palette colours", damaged(image_files::Dib24(picture), 32, {0x88, 0x13})},
      {"tga of image type 99", damaged(image_files::Tga(picture, 24), 2, {99})},
      {"tga 9000 wide", damaged(image_files::Tga(picture, 24), 12, {0x28, 0x23})},
      {"ppm with negative width", damaged(image_files::Ppm(picture), 3, {'-'})},
      {"ppm with a width of twelve digits", Text("P6\n633333333333 5\n255\n\xff\xff\xff")},
      {"ppm of 16-bit samples cut short", Text("P6\n6 5\n2255\n\xff\x00\x00\xff\x00\x00")},
      {"png with a broken header checksum", damaged(png, 29, {uint8_t(png[29] ^ 0xFF)})},
      {"jpeg of 7-bit samples", damaged(jpeg, frameHeader + 4, {7})},
      {"jpeg 5000 wide", damaged(jpeg, frameHeader + 7, {0x13, 0x88})},
      {"jpeg ending inside its scan", damaged(jpeg, jpeg.size() - 40, {0xFF, 0xD9})},
      {"dds 5000 wide", damaged(image_files::DdsArgb32(picture), 16, {0x88, 0x13})},
      {"dds of an unknown code", image_files::DdsBlocks(4, 4, "DXT2", Bytes(16, 0))},
      {"dds cube map", damaged(image_files::DdsArgb32(picture), 112, {0x00, 0x02})},
      {"dds of 12 bits a pixel", damaged(image_files::DdsArgb32(picture), 88, {12})},
      {"nothing image-like", Bytes(64, 0x5A)},
  };
  for (const Case& test : cases) {
    Image image;
    EXPECT_FALSE(DecodeImage(test.file.data(), test.file.size(), &image)) << test.name;
  }
}

// A run-length TGA header of 24-bit pixels followed by `packets` packets, each a run of 128
// pixels of one colour.
Bytes RunLengthTga(uint16_t width, uint16_t height, size_t packets) {
  // Image type 10 is run-length true colour. These 12 bytes, the two sizes, the depth of 24 and
  // the descriptor 0x20 (top row first) make the 18-byte header.
  Bytes file{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  image_files::Put16(file, width);
  image_files::Put16(file, height);
  file.insert(file.end(), {24, 0x20});
  // In the packet byte 0xFF the top bit marks a run and the low seven bits hold the length less
  // one, 127 for 128 pixels. The colour follows as blue, green, red. The number of packets need
  // not match the declared size.
  for (size_t i = 0; i < packets; ++i) file.insert(file.end(), {0xFF, 0x10, 0x20, 0x30});
  return file;
}

Bytes WithU32(Bytes file, size_t offset, uint32_t value, bool bigEndian = false) {
  // Replaces four bytes in place. Big-endian order, which PNG uses, puts the top byte first;
  // otherwise the lowest byte comes first.
  for (int i = 0; i < 4; ++i) file[offset + i] = uint8_t(value >> (bigEndian ? 24 - 8 * i : 8 * i));
  return file;
}

// A PNG's header chunk says 4096 x 4096, its checksum made to match.
Bytes PngClaiming4096(Bytes png) {
  // Width and height sit at 16 and 20. The checksum at 29 covers 17 bytes from offset 12: the
  // chunk type and its 13 data bytes. Left stale, it would get the file refused for the checksum
  // and not for its size.
  png = WithU32(WithU32(png, 16, 4096, true), 20, 4096, true);
  return WithU32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)), true);
}

Bytes JpegClaiming4096(Bytes jpeg) {
  size_t frame = 2;
  while (!(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
  // 4096 is 0x1000, so the high bytes of height (+5) and width (+7) become 0x10 and the low bytes
  // 0. The file must contain an FF C0 marker, which is what ends the search above.
  jpeg[frame + 5] = jpeg[frame + 7] = 0x10;
  jpeg[frame + 6] = jpeg[frame + 8] = 0x00;
  return jpeg;
}

// A few bytes claiming the largest image would have the decoders take 64 MB and read on past
// the end (for stb one zero byte at a time, seconds under the sanitizer): every format is
// refused from its header, before the pixel memory is taken.
TEST(D3dx8ImageDecode, DeclaredSizesTheDataCannotHoldAreRefusedBeforeDecoding) {
  Picture picture = image_files::Quadrants(4, 4);
  auto cut = [](Bytes file, size_t size) {
    file.resize(size);
    return file;
  };
  // The declared size needs 4096 * 4096 * 3 bytes, about 50 million; 300 follow.
  Bytes ppm = Text("P6\n4096 4096\n255\n");
  ppm.resize(ppm.size() + 300, 0x40);
  // A type 9 file, run-length with a palette: two 24-bit entries, 4096 x 4096 pixels of 8-bit
  // indices, then the palette's six bytes. The 100 runs added below give 12800 of the 16.7 million
  // pixels.
  Bytes mappedTga{0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0, 0, 0x10, 0, 0x10, 8, 0x20, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 100; ++i) mappedTga.insert(mappedTga.end(), {0xFF, 1});
  // In the first case one little-endian write of 0x10001000 sets both 16-bit sizes to 4096. The
  // cut to 17 bytes leaves a TGA header one byte short. A negative bitmap height means rows stored
  // from the top down, so the size check has to work on its magnitude.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"tga of 4096 x 4096 over 64 bytes", WithU32(image_files::Tga(picture, 24), 12, 0x10001000)},
      {"run-length tga of 3855 x 3855 in 17 bytes", cut(RunLengthTga(3855, 3855, 0), 17)},
      {"run-length tga of 4096 x 4096 over 100 runs", RunLengthTga(4096, 4096, 100)},
      {"colour-mapped run-length tga over 100 runs", mappedTga},
      {"bmp of 4096 x 4096", WithU32(WithU32(image_files::Bmp24(picture), 18, 4096), 22, 4096)},
      {"top-down bmp of 4096 x 4096", WithU32(WithU32(image_files::Bmp24(picture), 18, 4096), 22, uint32_t(-4096))},
      {"dib of 4096 x 4096", WithU32(WithU32(image_files::Dib24(picture), 4, 4096), 8, 4096)},
      {"ppm of 4096 x 4096", ppm},
      {"png of 4096 x 4096", PngClaiming4096(image_files::Png(picture, true))},
      {"jpeg of 4096 x 4096", JpegClaiming4096(image_files::Jpeg(image_files::Quadrants(16, 16), 90))},
      {"dds of 4096 x 4096", WithU32(WithU32(image_files::DdsArgb32(picture), 12, 4096), 16, 4096)},
  };
  // The skip returns from the test before the loop, since the memory limit cannot be checked
  // without the measurement.
  if (!fixtures::HeapPeak::Available()) GTEST_SKIP() << "heap measured only under the address sanitizer";
  for (const Case& test : cases) {
    // Created anew for each case, so one case's peak does not count against the next.
    fixtures::HeapPeak peak;
    Image image;
    EXPECT_FALSE(DecodeImage(test.file.data(), test.file.size(), &image)) << test.name;
    // The limit is 1 MiB, while the 4096 x 4096 image would take 64 MiB at four bytes a pixel.
    EXPECT_LT(peak.Bytes(), 1u << 20) << test.name;
  }
}

// A run of 128 pixels in 4 bytes is the most a run-length TGA can pack: a file at that bound
// still decodes.
TEST(D3dx8ImageDecode, RunLengthTgaAtItsBoundDecodes) {
  // 32 runs of 128 are exactly the 64 * 64 = 4096 pixels. Reading the last one shows the final run
  // was used in full.
  Bytes file = RunLengthTga(64, 64, 32);
  Image image;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image));
  EXPECT_EQ(image.At(63, 63), 0xFF302010u);
}

// Colours c0 = pure red, c1 = pure blue; pixel i of the first row uses index i.
Bytes ColourBlock(uint16_t c0, uint16_t c1) {
  // The two 5-6-5 colours are stored low byte first, followed by one index byte per row. 0xE4 is
  // 11 10 01 00 in binary and the lowest bits belong to the leftmost pixel, so row 0 uses indices
  // 0, 1, 2, 3. The other rows use index 0, which is c0.
  return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0, 0, 0};
}

TEST(D3dx8ImageDecode, DxtBlocksDecodeColoursAndAlpha) {
  Image image;
  // With c0 numerically above c1, DXT1 has four colours. Index 2 is two thirds c0 and one third
  // c1, so red 255 gives 0xAA and blue 0x55; index 3 is the reverse.
  Bytes fourColours = image_files::DdsBlocks(4, 4, "DXT1", ColourBlock(0xF800, 0x001F));
  ASSERT_TRUE(DecodeImage(fourColours.data(), fourColours.size(), &image));
  EXPECT_EQ(image.sourceFormat, D3DFMT_DXT1);
  EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.At(1, 0), 0xFF0000FFu);
  EXPECT_EQ(image.At(2, 0), 0xFFAA0055u);
  EXPECT_EQ(image.At(3, 0), 0xFF5500AAu);
  EXPECT_EQ(image.At(3, 3), 0xFFFF0000u);

  // Swapping the endpoints makes c0 the smaller number, which selects the three-colour mode: index
  // 2 is the average, 255 / 2 = 127 or 0x7F, and index 3 is transparent black.
  Bytes threeColours = image_files::DdsBlocks(4, 4, "DXT1", ColourBlock(0x001F, 0xF800));
  ASSERT_TRUE(DecodeImage(threeColours.data(), threeColours.size(), &image));
  EXPECT_EQ(image.At(2, 0), 0xFF7F007Fu);
  EXPECT_EQ(image.At(3, 0), 0x00000000u);

  // DXT3 stores four bits of alpha per pixel, low half first. 0x8F gives pixel 0 the value F,
  // widened to 0xFF, and pixel 1 the value 8, widened to 0x88; the rest are 0.
  Bytes explicitAlpha{0x8F, 0, 0, 0, 0, 0, 0, 0};
  Bytes colour = ColourBlock(0x001F, 0xF800);
  explicitAlpha.insert(explicitAlpha.end(), colour.begin(), colour.end());
  Bytes dxt3 = image_files::DdsBlocks(4, 4, "DXT3", explicitAlpha);
  ASSERT_TRUE(DecodeImage(dxt3.data(), dxt3.size(), &image));
  EXPECT_EQ(image.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(image.At(1, 0), 0x88FF0000u);
  EXPECT_EQ(image.At(3, 0) >> 24, 0u);
  EXPECT_EQ(image.At(3, 0) & 0xFFFFFF, 0xAA0055u);  // DXT3 colour blocks always have four colours

  // Alphas 255 and 0 with six steps between; pixel 0 index 0, pixel 1 index 1, pixel 2 index 2.
  Bytes interpolated{255, 0, 0x88, 0, 0, 0, 0, 0};
  // The 3-bit indices start at the lowest bit of 0x88: 000, 001, then 010 with its top bit taken
  // from the next byte. Index 2 is (6 * 255 + 0) / 7 = 218 after truncation.
  interpolated.insert(interpolated.end(), colour.begin(), colour.end());
  Bytes dxt5 = image_files::DdsBlocks(4, 4, "DXT5", interpolated);
  ASSERT_TRUE(DecodeImage(dxt5.data(), dxt5.size(), &image));
  EXPECT_EQ(image.At(0, 0) >> 24, 255u);
  EXPECT_EQ(image.At(1, 0) >> 24, 0u);
  EXPECT_EQ(image.At(2, 0) >> 24, 218u);

  // A 5 x 3 picture takes two blocks across and one down; the overhang is dropped.
  Bytes twoBlocks = ColourBlock(0xF800, 0x001F);
  // The second block is blue throughout, and x = 4 is its first column, so a decoder that
  // misplaced the block or the rows would not return blue at (4, 2).
  Bytes blue = ColourBlock(0x001F, 0x001F);
  twoBlocks.insert(twoBlocks.end(), blue.begin(), blue.end());
  Bytes odd = image_files::DdsBlocks(5, 3, "DXT1", twoBlocks);
  ASSERT_TRUE(DecodeImage(odd.data(), odd.size(), &image));
  EXPECT_EQ(image.width, 5u);
  EXPECT_EQ(image.At(4, 2), 0xFF0000FFu);
}

TEST(D3dx8ImageFilter, ColourKeyMakesMatchingPixelsTransparentBlack) {
  Image image{2, 1, {0xFFFF00FF, 0xFF00FF00}};
  d3dx8::ApplyColorKey(image, 0xFFFF00FF);
  EXPECT_EQ(image.pixels[0], 0u);
  EXPECT_EQ(image.pixels[1], 0xFF00FF00u);
  Image unkeyed{1, 1, {0xFF000000}};
  // Opaque black differs from a key of 0 in its alpha, so it must stay.
  d3dx8::ApplyColorKey(unkeyed, 0);
  EXPECT_EQ(unkeyed.pixels[0], 0xFF000000u);
}

TEST(D3dx8ImageFilter, PowersOfTwoRoundUp) {
  // Zero rounds to 1, and exact powers are kept.
  std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {600, 1024}, {800, 1024}, {1024, 1024}};
  for (auto [n, expected] : cases) EXPECT_EQ(d3dx8::RoundUpToPowerOfTwo(n), expected) << n;
}

TEST(D3dx8ImageFilter, ResamplingKeepsSolidAreasAndAveragesWhenShrinking) {
  Picture quadrants = image_files::Quadrants(800, 600);
  Image source{800, 600, quadrants.pixels};
  for (auto filter : {d3dx8::Filter::Triangle, d3dx8::Filter::Linear, d3dx8::Filter::Point}) {
    // One size enlarges the 800 x 600 source and the other shrinks it. The samples lie in the
    // middle of solid quadrants, where weights that do not add up to one would change the colour;
    // the last corner checks the handling of the image edge.
    for (auto [w, h] : {std::pair{1024u, 1024u}, std::pair{250u, 200u}}) {
      Image scaled = d3dx8::Resample(source, w, h, filter);
      ASSERT_EQ(scaled.pixels.size(), size_t(w) * h);
      EXPECT_EQ(scaled.At(w / 4, h / 4), 0xFFFF0000u);
      EXPECT_EQ(scaled.At(w * 3 / 4, h / 4), 0xFF00FF00u);
      EXPECT_EQ(scaled.At(w / 4, h * 3 / 4), 0xFF0000FFu);
      EXPECT_EQ(scaled.At(w - 1, h - 1), 0xFF808080u);
    }
  }
  // A 4-pixel stripe pattern shrunk fourfold: the triangle filter averages it to grey,
  // the two-tap linear filter does not see every stripe.
  Image stripes{8, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}};
  // Each result pixel spans two white and two black source pixels, whose mean is 127.5, near 0x80.
  Image grey = d3dx8::Resample(stripes, 2, 1, d3dx8::Filter::Triangle);
  EXPECT_TRUE(ColourNear(grey.pixels[0], 0xFF808080, 20));
  // Filter::None copies without scaling: (0, 0) keeps its white, and (9, 1), beyond the 8 x 1
  // source, is transparent black.
  Image none = d3dx8::Resample(stripes, 10, 2, d3dx8::Filter::None);
  EXPECT_EQ(none.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(none.At(9, 1), 0u);
}

}  // namespace
