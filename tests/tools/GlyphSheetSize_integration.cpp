// A glyph sheet of a size asked for: the captions' font is read by users that divide by its
// texture's size, so its sheet must be that size and not the smallest square.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "formats/FontWriter.h"

namespace {

std::vector<uint8_t> DejaVu() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(GlyphSheetSize, AGivenSizeIsKeptAndHoldsTheSameGlyphsInItsRows) {
  const std::vector<uint8_t> face = DejaVu();
  ASSERT_FALSE(face.empty()) << "fonts-dejavu-core is missing";
  const formats::GlyphSheet square = formats::RasteriseGlyphSheet(face, 24);
  const formats::GlyphSheet wide = formats::RasteriseGlyphSheet(face, 24, 512, 256);
  EXPECT_EQ(square.width, square.height);
  EXPECT_EQ(wide.width, 512);
  EXPECT_EQ(wide.height, 256);
  EXPECT_EQ(wide.pixels.size(), 512u * 256u);
  for (int byte = 0; byte < 256; ++byte) {
    const formats::FontGlyph& glyph = wide.glyphs[byte];
    EXPECT_EQ(glyph.right - glyph.left, square.glyphs[byte].right - square.glyphs[byte].left) << byte;
    EXPECT_LE(glyph.right, 512) << byte;
    EXPECT_LE(glyph.top + wide.lineHeight, 256) << byte;
  }
}

TEST(GlyphSheetSize, SizesOutsideThePowersOfTwoOrTooSmallAreRefused) {
  const std::vector<uint8_t> face = DejaVu();
  ASSERT_FALSE(face.empty()) << "fonts-dejavu-core is missing";
  for (const auto& [width, height] : {std::pair{500, 256}, std::pair{512, 32}, std::pair{4096, 256}, std::pair{0, 256}}) {
    EXPECT_THROW(formats::RasteriseGlyphSheet(face, 24, width, height), std::invalid_argument) << width << "x" << height;
  }
  EXPECT_THROW(formats::RasteriseGlyphSheet(face, 24, 64, 64), std::invalid_argument) << "the glyphs do not fit";
}

}  // namespace
