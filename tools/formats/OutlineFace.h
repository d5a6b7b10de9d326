// A TrueType face opened with FreeType, which is made to read fonts from anywhere: its glyphs
// scaled so that the face's ascent to descent spans the pixel height asked for, and drawn
// unhinted as coverage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace formats {

// A rectangle from the glyph's origin on the baseline, y downwards.
struct GlyphWindow {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A glyph's coverage, 0 to 255 a pixel, row by row from the top; (left, top) is its top left
// corner from the glyph's origin on the baseline, y downwards.
struct GlyphCoverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

class OutlineFace {
 public:
  // Throws std::invalid_argument, naming FreeType's reason, for data that FreeType refuses
  // or that is no scalable TrueType face. The bytes are copied.
  OutlineFace(const std::vector<uint8_t>& trueType, float pixelHeight);
  ~OutlineFace();
  OutlineFace(const OutlineFace&) = delete;
  OutlineFace& operator=(const OutlineFace&) = delete;

  // The ascent rounded up, and the ascent and descent each rounded up.
  int Baseline() const { return baseline_; }
  int LineHeight() const { return lineHeight_; }
  // The glyph of a Unicode code point, 0 when the face has none.
  unsigned GlyphIndex(uint32_t codePoint) const;
  // In whole pixels; both throw std::invalid_argument for a glyph FreeType cannot load or
  // draw. Coverage is drawn only inside the window, so a damaged glyph of any size costs
  // no more than the window.
  int Advance(unsigned glyph) const;
  GlyphCoverage Coverage(unsigned glyph, const GlyphWindow& window) const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::vector<uint8_t> bytes_;
  float scale_ = 0;
  int baseline_ = 0;
  int lineHeight_ = 0;
};

}  // namespace formats
