/*
 * Draws text with fonts from a small archive built in memory and reads the frame back pixel by
 * pixel. The glyphs are solid blocks of known colour and width, so a position, a trim or a colour
 * can be worked out by hand and checked at single pixels, with the count of lit pixels showing
 * that nothing else was drawn. The fixture opens the archive and puts a font server on its frame;
 * a test fetches a font by name, draws with DrawFrame and then asks At and Lit about the stored
 * result. The last test swaps in an archive made from a real typeface.
 */
#include "Kernel/ZR_Font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "formats/FontWriter.h"
#include "formats/TextureWriter.h"

namespace {

// Colours are alpha, red, green, blue from the high byte down; At drops the alpha, so expected
// values there have six digits.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kMagenta = 0xFFFF00FFu;
constexpr std::uint16_t kLineHeight = 20;

// A 128 x 32 sheet of solid glyphs: A red (4 wide), B green (6), C red (2), byte 0xC0 blue
// (3), W white (101), T striped red / green / blue by rows (5, 12, 3); bytes 0 and 10 name
// a magenta cell that must never be drawn.
struct SheetCell {
  // The right edge is exclusive: B covers columns 4 to 9 and is 10 - 4 = 6 wide.
  std::uint8_t byte;
  std::uint16_t left, right;
};
constexpr SheetCell kCells[] = {{'A', 0, 4},   {'B', 4, 10},     {'C', 10, 12}, {0xC0, 12, 15},
                                {'W', 16, 117}, {'T', 118, 122}, {0, 124, 128}, {10, 124, 128}};

// The tests on x run from left to right and rely on that order: x < 10 means green only because
// red has already taken 0 to 3. Columns 15, 117, 122 and 123 and the rows from 20 down stay
// transparent, so a glyph cut too wide or too high there adds no colour.
std::uint32_t SheetPixel(int x, int y) {
  if (y >= kLineHeight) return 0;
  if (x < 4 || (x >= 10 && x < 12)) return kRed;
  if (x < 10) return kGreen;
  if (x < 15) return kBlue;
  if (x >= 16 && x < 117) return kWhite;
  if (x >= 118 && x < 122) return y < 5 ? kRed : y < 17 ? kGreen : kBlue;
  if (x >= 124) return kMagenta;
  return 0;
}

// Bytes without a cell keep zeros and so have no width. The bottom edge isn't given here; the
// loaded glyph gets it from the line height.
formats::FontGlyphs SheetGlyphs() {
  formats::FontGlyphs glyphs{};
  for (const SheetCell& cell : kCells) glyphs[cell.byte] = {cell.left, 0, cell.right};
  return glyphs;
}

// The order of the groups matters, since IDs are made from group and entry numbers: (0, 0) is the
// image, (1, 0) the texture and group 2 the fonts. A group put in front would shift these
// references.
formats::ArchiveWriter FontArchive() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 128; ++x) pixels.push_back(SheetPixel(x, y));
  }
  formats::ArchiveWriter writer;
  writer.Group("Images", 1);
  writer.Entry("sheet.tga", formats::TgaBytes(128, 32, 32, pixels));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Sheet.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(0, 0),
                                                           .flags = kTextureForceA8R8G8B8}));
  writer.Group("Fonts", kFontTypeKey);
  const formats::FontGlyphs glyphs = SheetGlyphs();
  writer.Entry("Font_Test.fnt", formats::FontBytes(MakeResourceID(1, 0), kLineHeight, glyphs));
  writer.Entry("Font_NoSheet.fnt", formats::FontBytes(kNoResource, kLineHeight, glyphs));
  std::vector<std::uint8_t> shortFont = formats::FontBytes(MakeResourceID(1, 0), kLineHeight, glyphs);
  // One byte off the end is enough to make the font unreadable: 1609 bytes are left of 1610.
  shortFont.pop_back();
  writer.Entry("Font_Short.fnt", shortFont);
  formats::FontGlyphs backwards = glyphs;
  // Q is byte 81, and its end 8 lies left of its start 9, which the loader must refuse.
  backwards['Q'] = {9, 0, 8};
  writer.Entry("Font_Backwards.fnt", formats::FontBytes(MakeResourceID(1, 0), kLineHeight, backwards));
  return writer;
}

class FontDraw : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<ArchiveSession>(FontArchive());
    Show(session_->frame);
    fonts_ = std::make_unique<CZR_FontServer>(&session_->frame);
  }
  // Taken down in the reverse order of SetUp: the font server was given the address of the
  // session's frame, so it goes before the session, and the base class comes last.
  void TearDown() override {
    fonts_.reset();
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  CZR_Font* Font(const char* name) { return fonts_->GetFont(session_->names.IdByName(name)); }

  // Keeps the finished frame in pixels_, replacing the one before, so At and Lit speak of the
  // latest draw only.
  template <typename Draw>
  void DrawFrame(Draw draw) {
    pixels_ = DrawSpriteFrame(draw);
  }

  // Rows are 800 pixels long and follow each other from the top.
  std::uint32_t At(int x, int y) const { return pixels_[y * 800 + x] & 0xFFFFFFu; }
  // The lit pixels of the frame; magenta anywhere counts as a failure.
  int Lit() const {
    int lit = 0;
    for (std::uint32_t pixel : pixels_) {
      EXPECT_NE(pixel & 0xFFFFFFu, kMagenta & 0xFFFFFFu);
      // Black counts as unlit whether it is background or a glyph tinted to black.
      lit += (pixel & 0xFFFFFFu) != 0;
    }
    return lit;
  }

  std::unique_ptr<ArchiveSession> session_;
  std::unique_ptr<CZR_FontServer> fonts_;
  std::vector<std::uint32_t> pixels_;
};

TEST_F(FontDraw, LoadsOncePerIDWithGlyphsOneLineHighAtPixelScale) {
  CZR_Font* font = Font("Font_Test.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Font("Font_Test.fnt"), font);
  EXPECT_EQ(font->LineHeight(), kLineHeight);
  EXPECT_EQ(font->Glyph('B').left, 4);
  EXPECT_EQ(font->Glyph('B').bottom, kLineHeight);
  EXPECT_EQ(font->GlyphWidth('W'), 101);
  EXPECT_EQ(font->m_scaleX, 1.0f);
  EXPECT_EQ(font->m_scaleY, 1.0f);
  EXPECT_EQ(font->Block()->kind, kFontBlockKind);
  EXPECT_NE(font->Texture(), nullptr);
  // One slot for each of the four fonts in the archive, though only one has been loaded so far.
  EXPECT_EQ(fonts_->SlotCount(), 4u);
  EXPECT_EQ(fonts_->GetFont(kNoResource), nullptr);
  EXPECT_EQ(fonts_->GetFont(session_->names.IdByName("T_Sheet.tex")), nullptr) << "another type";
  EXPECT_EQ(fonts_->GetFont(MakeResourceID(2, 9)), nullptr) << "no such entry";
}

TEST_F(FontDraw, ANewFontHasNoGlyphsAndNoScale) {
  CZR_Font font(nullptr);
  EXPECT_EQ(font.Block()->size, sizeof(SpriteBlock));
  EXPECT_EQ(font.Block()->scale[0], 0.0f);
  EXPECT_EQ(*font.GetId(), kNoResource);
  EXPECT_EQ(font.LineHeight(), 0);
  EXPECT_EQ(font.Glyph(255).right, 0);
}

TEST_F(FontDraw, DamagedFontsAreFatal) {
  EXPECT_EQ(FatalMessage([&] { Font("Font_Short.fnt"); }),
            "Font Font_Short.fnt: holds 1609 bytes, fewer than its block and glyphs take");
  EXPECT_EQ(FatalMessage([&] { Font("Font_Backwards.fnt"); }), 
            "Font Font_Backwards.fnt: glyph 81 ends at 8, left of its start 9");
}

// A is 4 wide, and B and C make 6 + 2 = 8. The closing line feed opens a third, empty line. Byte
// 0xC0 would be a negative index as a signed char, so its width of 3 shows that bytes are read as
// unsigned.
TEST_F(FontDraw, LinesSplitOnLineFeedsAndMeasureTheirGlyphs) {
  CZR_Font* font = Font("Font_Test.fnt");
  const char* text = "A\nBC\n";
  EXPECT_EQ(font->LineWidth(0, text), 4);
  EXPECT_EQ(font->LineWidth(1, text), 8);
  EXPECT_EQ(font->LineWidth(2, text), 0) << "the empty last line";
  EXPECT_EQ(font->LineWidth(3, text), 0) << "a line the text lacks";
  EXPECT_EQ(font->LineWidth(0, "\xC0\xC0"), 6) << "bytes above 127 are glyphs too";
  EXPECT_EQ(font->LineWidth(0, nullptr), 0);
}

TEST_F(FontDraw, DrawsGlyphsEdgeToEdgeLineByLineAndNeverBytesZeroOrTen) {
  CZR_Font* font = Font("Font_Test.fnt");
  // The first four arguments are the height of the box, its left edge, its top edge and its width:
  // the box here is 200 by 100 with its corner at (100, 50). A fills columns 100 to 103 and B 104
  // to 109, without a gap.
  DrawFrame([&] { font->DrawText(100, 100, 50, 200, "AB\n\xC0", kAlignStart, kAlignStart, 0, 0, kWhite); });
  EXPECT_EQ(At(100, 50), 0xFF0000u);
  EXPECT_EQ(At(103, 69), 0xFF0000u);
  EXPECT_EQ(At(104, 50), 0x00FF00u);
  EXPECT_EQ(At(109, 69), 0x00FF00u);
  EXPECT_EQ(At(110, 50), 0u);
  EXPECT_EQ(At(100, 70), 0x0000FFu) << "the second line, one line height down";
  EXPECT_EQ(At(102, 89), 0x0000FFu);
  EXPECT_EQ(At(103, 70), 0u);
  EXPECT_EQ(Lit(), 10 * 20 + 3 * 20);
}

// For W the room is 100 - 101 = -1, and half of it is rounded down to -1. Rounding towards zero
// would give 0 and start the glyph at 300 instead of 299. Text wider than its box is not clipped:
// W covers columns 299 to 399.
TEST_F(FontDraw, AlignmentTakesTheFloorOfHalfTheRoom) {
  CZR_Font* font = Font("Font_Test.fnt");
  // 101 wide in a box of 100: x0 = -1; one line of 20 in a box of 30: y0 = 5.
  DrawFrame([&] { font->DrawText(30, 300, 100, 100, "W", kAlignCentre, kAlignCentre, 0, 0, kWhite); });
  EXPECT_EQ(At(299, 105), 0xFFFFFFu);
  EXPECT_EQ(At(298, 105), 0u);
  EXPECT_EQ(At(399, 124), 0xFFFFFFu);
  EXPECT_EQ(At(400, 124), 0u);
  EXPECT_EQ(At(299, 104), 0u);
  // Right and bottom: x0 = 50 - 4, y0 = 50 - 20; the colour modulates the glyph.
  DrawFrame([&] { font->DrawText(50, 0, 0, 50, "AB", kAlignEnd, kAlignEnd, 0, 0, 0xFFFFFF00u); });
  // AB is 4 + 6 = 10 wide, so it starts at 50 - 10 = 40 and ends at the box's right edge. Yellow
  // leaves red and green as they are.
  EXPECT_EQ(At(40, 30), 0xFF0000u);
  EXPECT_EQ(At(39, 30), 0u);
  EXPECT_EQ(At(44, 49), 0x00FF00u);
  EXPECT_EQ(At(40, 29), 0u);
  EXPECT_EQ(Lit(), 10 * 20);
  DrawFrame([&] { font->DrawText(50, 0, 0, 50, "B", kAlignStart, kAlignStart, 0, 0, 0xFFFF00FFu); });
  EXPECT_EQ(Lit(), 0) << "green times magenta is black";
}

TEST_F(FontDraw, TrimsCutRowsOffTheTopAndTheBottom) {
  CZR_Font* font = Font("Font_Test.fnt");
  // The box has no width or height, yet the glyph is drawn: with start alignment the size plays no
  // part. Trims of 5 and 3 leave 20 - 5 - 3 = 12 rows, exactly the green stripe, and they move up
  // to the line's top instead of leaving 5 blank rows.
  DrawFrame([&] { font->DrawText(0, 400, 100, 0, "T", kAlignStart, kAlignStart, 5, 3, kWhite); });
  EXPECT_EQ(At(400, 100), 0x00FF00u) << "drawn from row top + 5";
  EXPECT_EQ(At(403, 111), 0x00FF00u);
  EXPECT_EQ(At(400, 112), 0u) << "12 rows high";
  EXPECT_EQ(Lit(), 4 * 12);
  // 12 + 8 takes all 20 rows, the first case in which nothing is left.
  DrawFrame([&] { font->DrawText(0, 400, 100, 0, "TA", kAlignStart, kAlignStart, 12, 8, kWhite); });
  EXPECT_EQ(Lit(), 0) << "a glyph trimmed to nothing is skipped, not drawn upside down";
}

TEST_F(FontDraw, EmptyTextAndAMissingSheetDrawNothingButStillMeasure) {
  CZR_Font* font = Font("Font_Test.fnt");
  DrawFrame([&] { font->DrawText(30, 10, 10, 100, "", kAlignCentre, kAlignCentre, 0, 0, kWhite); });
  EXPECT_EQ(Lit(), 0);
  // A font that names no texture still loads, and its widths come from the glyph table alone: 4 +
  // 6 = 10.
  CZR_Font* bare = Font("Font_NoSheet.fnt");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Texture(), nullptr);
  DrawFrame([&] { bare->DrawText(30, 10, 10, 100, "AB", kAlignCentre, kAlignCentre, 0, 0, kWhite); });
  EXPECT_EQ(Lit(), 0);
  EXPECT_EQ(bare->LineWidth(0, "AB"), 10);
}

// A face rasterised for code page 1251, packed and drawn as the game draws its texts.
TEST_F(FontDraw, ARasterisedFaceDrawsLatinAndCyrillic) {
  // Reads an installed typeface, so the test stops here on a system without it.
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  ASSERT_TRUE(in) << "fonts-dejavu-core is missing";
  const std::vector<std::uint8_t> face(std::istreambuf_iterator<char>(in), {});
  const formats::GlyphSheet sheet = formats::RasteriseGlyphSheet(face, 24);
  formats::ArchiveWriter writer;
  writer.Group("Images", 1);
  writer.Entry("dejavu.tga", formats::TgaBytes(sheet.width, sheet.height, 32, sheet.pixels));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_DejaVu.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(0, 0),
                                                            .flags = kTextureForceA8R8G8B8}));
  writer.Group("Fonts", kFontTypeKey);
  writer.Entry("Font_DejaVu.fnt", formats::FontBytes(MakeResourceID(1, 0), sheet.lineHeight, sheet.glyphs));
  // The server still refers to the old session's frame, so it must go before the assignment below
  // destroys that session. The new frame then has to be shown before anything is drawn with it.
  fonts_.reset();
  session_ = std::make_unique<ArchiveSession>(writer);
  Show(session_->frame);
  fonts_ = std::make_unique<CZR_FontServer>(&session_->frame);
  CZR_Font* font = Font("Font_DejaVu.fnt");
  ASSERT_NE(font, nullptr);
  const char* text = "Zh \xC6";  // Z, h, a space and Cyrillic Zhe
  DrawFrame([&] { font->DrawText(0, 20, 20, 0, text, kAlignStart, kAlignStart, 0, 0, kWhite); });
  // Follows the text as the drawing should: each glyph starts where the widths before it end.
  int x = 20;
  // Unsigned, so that 0xC6 asks for glyph 198 and not for a negative one.
  for (const unsigned char c : std::string(text)) {
    int lit = 0;
    for (int y = 20; y < 20 + font->LineHeight(); ++y) {
      for (int column = x; column < x + font->GlyphWidth(c); ++column) lit += At(column, y) != 0;
    }
    if (c == ' ') {
      EXPECT_EQ(lit, 0);
    } else {
      // A low bar that proves ink in the glyph's cell, not its shape; a missing glyph would leave
      // the cell black.
      EXPECT_GT(lit, 20) << "glyph " << int{c};
    }
    x += font->GlyphWidth(c);
  }
}

}  // namespace
