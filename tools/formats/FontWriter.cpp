/*
 * Rasterises a TrueType face into a sheet of glyph cells and serialises the font record that
 * refers to such a sheet. RasteriseGlyphSheet settles the cell table with Layout first, then
 * allocates the pixels, then draws into the cells. Layout and the drawing loop both go through
 * GlyphIndex, so they agree on which bytes have a glyph. The resulting table and line height are
 * in the form FontBytes takes.
 */
#include "FontWriter.h"

#include <algorithm>
#include <stdexcept>

#include "ByteWriter.h"
#include "OutlineFace.h"

namespace formats {
namespace {

constexpr uint32_t kFontBlockKind = 17;
constexpr uint32_t kFontBlockSize = 72;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Empty columns between cells, so that filtering never blends a neighbour into a glyph.
constexpr int kCellGap = 1;
constexpr int kLargestSheet = 2048;

// The glyph index of a byte, 0 when it has none.
unsigned GlyphIndex(const OutlineFace& face, int byte) {
  const uint32_t codePoint = Cp1251CodePoint(static_cast<uint8_t>(byte));
  // Index 0 is TrueType's missing-glyph slot, so 0 serves both for undefined bytes and for
  // characters the face lacks.
  return codePoint ? face.GlyphIndex(codePoint) : 0;
}

// Cells placed left to right in rows of the given width; false when they do not fit in
// that rectangle.
bool Layout(const OutlineFace& face, int sheetWidth, int sheetHeight, FontGlyphs& glyphs) {
  int x = 0, y = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const unsigned glyph = GlyphIndex(face, byte);
    const int width = glyph ? face.Advance(glyph) : 0;
    if (width <= 0) {
      // Left equals right here, which is how the drawing loop recognises a byte to skip.
      glyphs[byte] = {};
      continue;
    }
    // Wrapping cannot help a cell wider than the sheet; without this test it would be placed past
    // the right edge.
    if (width > sheetWidth) return false;
    // The gap is not needed at the right edge. With 20-pixel cells on a 64-pixel sheet, x runs 0,
    // 21, 42; the third ends at 62, and the fourth would start at 63, so it wraps.
    if (x + width > sheetWidth) {
      x = 0;
      y += face.LineHeight() + kCellGap;
    }
    if (y + face.LineHeight() > sheetHeight) return false;
    glyphs[byte] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + width)};
    x += width + kCellGap;
  }
  return true;
}

bool IsSheetSide(int side) {
  for (int power = 64; power <= kLargestSheet; power *= 2) {
    if (side == power) return true;
  }
  return false;
}

// The glyph's coverage drawn into its cell on its baseline, clipped to the cell.
void DrawGlyph(const OutlineFace& face, unsigned glyph, const FontGlyph& cell, GlyphSheet& sheet) {
  // The box is relative to the baseline, so its top lies Baseline() rows above zero.
  const GlyphCoverage coverage =
      face.Coverage(glyph, {0, -face.Baseline(), cell.right - cell.left, face.LineHeight()});
  for (int row = 0; row < coverage.height; ++row) {
    // Adding the baseline turns the row back into one counted from the cell's top: baseline 12 and
    // top -9 give row 3.
    const int y = face.Baseline() + coverage.top + row;
    for (int column = 0; column < coverage.width; ++column) {
      const int x = cell.left + coverage.left + column;
      const uint32_t alpha = coverage.alpha[static_cast<size_t>(row) * coverage.width + column];
      // No bounds check is made here; staying inside the cell depends on the coverage being
      // clipped to the box passed above.
      sheet.pixels[static_cast<size_t>(cell.top + y) * sheet.width + x] = alpha << 24 | 0xFFFFFFu;
    }
  }
}

}  // namespace

std::vector<uint8_t> FontBytes(int32_t textureId, uint16_t lineHeight, const FontGlyphs& glyphs) {
  ByteWriter font;
  // Eighteen four-byte fields, 2 + 12 + 4, make up the 72 bytes. The line height and 256 glyphs of
  // 6 bytes add 1538, for 1610 in total.
  font.U32(kFontBlockSize).U32(kFontBlockKind);
  for (int field = 0; field < 12; ++field) font.U32(0);  // position, angles, scale, extent
  font.I32(textureId).I32(1).U32(kOpaqueWhite).U32(0);
  font.U16(lineHeight);
  for (const FontGlyph& glyph : glyphs) font.U16(glyph.left).U16(glyph.top).U16(glyph.right);
  return font.bytes();
}

GlyphSheet RasteriseGlyphSheet(const std::vector<uint8_t>& trueType, float pixelHeight, int width, int height) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(pixelHeight >= 4 && pixelHeight <= 128)) throw std::invalid_argument("font pixel height must be 4 to 128");
  const OutlineFace face(trueType, pixelHeight);
  GlyphSheet sheet;
  sheet.lineHeight = static_cast<uint16_t>(face.LineHeight());
  // Giving just one side also comes here and is refused, since 0 is not a sheet side.
  if (width != 0 || height != 0) {
    if (!IsSheetSide(width) || !IsSheetSide(height)) {
      throw std::invalid_argument("a glyph sheet's width and height are powers of two from 64 to 2048");
    }
    if (!Layout(face, width, height, sheet.glyphs)) throw std::invalid_argument("the glyphs do not fit the sheet");
  } else {
    int side = 64;
    // Each failed attempt leaves a partly filled table, which the next one overwrites from byte 0.
    // Sides run 64, 128 and so on to 2048.
    while (!Layout(face, side, side, sheet.glyphs)) {
      side *= 2;
      if (side > kLargestSheet) throw std::invalid_argument("the glyphs do not fit a 2048-pixel sheet");
    }
    width = height = side;
  }
  sheet.width = static_cast<uint16_t>(width);
  sheet.height = static_cast<uint16_t>(height);
  // Transparent pixels stay white, so filtering at a glyph's edge fades alpha without mixing in a
  // dark colour.
  sheet.pixels.assign(static_cast<size_t>(width) * height, 0x00FFFFFFu);
  for (int byte = 0; byte < 256; ++byte) {
    const unsigned glyph = GlyphIndex(face, byte);
    if (glyph && sheet.glyphs[byte].right > sheet.glyphs[byte].left) DrawGlyph(face, glyph, sheet.glyphs[byte], sheet);
  }
  return sheet;
}

}  // namespace formats
