// Bitmap fonts: the ".fnt" resource, and the glyph sheet rasterised from a TrueType face for
// the bytes of code page 1251, which the game's texts are written in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace formats {

struct FontGlyph {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
};

using FontGlyphs = std::array<FontGlyph, 256>;

// The 1610-byte ".fnt": the 72-byte sprite block of kind 17 naming the glyph sheet's
// texture record, the line height, then left, top and right of every glyph.
std::vector<uint8_t> FontBytes(int32_t textureId, uint16_t lineHeight, const FontGlyphs& glyphs);

// The Unicode code point of a byte of code page 1251; 0 for the bytes it leaves undefined
// and for the control bytes below 32.
uint32_t Cp1251CodePoint(uint8_t byte);

// A glyph sheet: white pixels whose alpha is the glyph's coverage, 0xAARRGGBB row by row,
// in a power-of-two square or the rectangle asked for; and where each byte's glyph stands on it.
struct GlyphSheet {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint32_t> pixels;
  uint16_t lineHeight = 0;
  FontGlyphs glyphs{};
};

// Rasterises every byte of code page 1251 that the face has a glyph for, each cell as wide
// as the glyph's advance and one line high; bytes without a code point or glyph get zero
// width. The sheet is the smallest square that holds them, or WIDTH x HEIGHT when those
// are given (each a power of two from 64 to 2048; a font whose users divide by its texture's
// size needs that size). Throws std::invalid_argument, naming FreeType's reason, for data
// that FreeType refuses or that is no TrueType face, for a pixel height outside 4..128, for
// another size, and when the glyphs do not fit.
GlyphSheet RasteriseGlyphSheet(const std::vector<uint8_t>& trueType, float pixelHeight, int width = 0,
                               int height = 0);

}  // namespace formats
