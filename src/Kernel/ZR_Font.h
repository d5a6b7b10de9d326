// A bitmap font: a glyph sheet texture and 256 glyph rectangles on it, one per byte value,
// all one line high. It draws multi-line, aligned byte strings through the main frame's
// sprite interface; bytes are glyph indices, byte 10 separates lines and byte 0 ends the
// text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Kernel/ZR_Sprite.h"
#include "platform/d3d8/d3d8.h"

inline constexpr std::uint32_t kFontBlockKind = 17;
inline constexpr std::size_t kFontGlyphCount = 256;

enum FontAlignment : std::int32_t { kAlignStart = 0, kAlignCentre = 1, kAlignEnd = 2 };

class CZR_Font : public CZR_Sprite {
 public:
  // A kind-17 block with scale 0, no texture, one frame, opaque white; no glyphs.
  explicit CZR_Font(CZR_Object* parent);

  // Reads the font block, the line height and the glyphs from the resource server's block
  // stream, opened by the caller at the font, then binds the glyph sheet. A resource too
  // short for its block and glyphs, and a glyph whose right edge lies left of its left
  // edge, are fatal.
  void Load(CZR_ResourceServer* resources) override;
  // The sprite's binding, then scale 1 so that glyphs are drawn at their pixel size.
  void BindTexture(CZR_ResourceServer* resources) override;

  // The summed glyph widths of line n (0 for the first) of the text; 0 for a line the
  // text does not have.
  std::int32_t LineWidth(std::int32_t line, const char* text) const;
  // Draws the text in a box whose corner is (x, y): alignments 0 left or top, 1 centre
  // (the floor of half the free room), 2 right or bottom. The trims cut rows off the top
  // and the bottom of every glyph, which is drawn from its first remaining row at the
  // line's place; a glyph trimmed to nothing is skipped. Every glyph advances the pen,
  // drawn or not. The caller has begun the frame's sprite batch.
  void DrawText(std::int32_t boxHeight, float x, float y, std::int32_t boxWidth, const char* text,
                std::int32_t hAlign, std::int32_t vAlign, std::int32_t topTrim, std::int32_t bottomTrim,
                D3DCOLOR colour) const;

  std::uint16_t LineHeight() const { return m_lineHeight; }
  const RECT& Glyph(std::uint8_t c) const { return m_glyphs[c]; }
  std::int32_t GlyphWidth(std::uint8_t c) const { return m_glyphs[c].right - m_glyphs[c].left; }

 private:
  [[noreturn]] static void FailLoad(CZR_ResourceServer* resources, const std::string& fault);

  std::uint16_t m_lineHeight = 0;
  std::array<RECT, kFontGlyphCount> m_glyphs{};
};
