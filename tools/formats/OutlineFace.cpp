/*
 * Opens a TrueType face from memory and draws its glyphs as 8-bit coverage. The constructor
 * derives one scale from the face's ascent and descent, and the advances and outlines are loaded
 * in font units and multiplied by it, so FreeType's own sizing and hinting play no part. FreeType
 * failures go through Refuse, which turns the error code into an exception with FreeType's text.
 */
#include "OutlineFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

namespace formats {
namespace {

// Including FT_ERRORS_H in the middle of the declaration expands FreeType's error list, through
// the three macros, into the rows of the table. Undefining its guard lets the list be included
// again.
std::string ErrorText(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(code, value, text) {value, text},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
  static const struct {
    FT_Error code;
    const char* text;
  } kErrors[] =
#include FT_ERRORS_H
  for (const auto& known : kErrors) {
    if (known.text && known.code == error) return known.text;
  }
  return "error " + std::to_string(error);
}

[[noreturn]] void Refuse(const std::string& what, FT_Error error) {
  throw std::invalid_argument(what + " (FreeType: " + ErrorText(error) + ")");
}

}  // namespace

// A member of its own, so that when OutlineFace's constructor throws, whatever was already opened
// is still released. The face goes before the library that made it.
struct OutlineFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

OutlineFace::OutlineFace(const std::vector<uint8_t>& trueType, float pixelHeight)
    : handles_(std::make_unique<Handles>()), bytes_(trueType) {
  if (FT_Error error = FT_Init_FreeType(&handles_->library)) Refuse("FreeType does not start", error);
  // FreeType reads from this memory for as long as the face is open and makes no copy, so bytes_
  // must not change after this.
  if (FT_Error error = FT_New_Memory_Face(handles_->library, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0,
                                          &handles_->face)) {
    Refuse("not a TrueType face", error);
  }
  const FT_Face face = handles_->face;
  // The descender is normally negative, so the subtraction adds the two parts.
  const int span = face->ascender - face->descender;
  if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || span <= 0) {
    throw std::invalid_argument("not a TrueType face with outlines and a line height");
  }
  // With ascender 1536, descender -512 and a height of 18, the parts scale to 13.5 and 4.5. The
  // baseline is then 14 and the line height 19, one more than was asked for.
  scale_ = pixelHeight / static_cast<float>(span);
  baseline_ = static_cast<int>(std::ceil(face->ascender * scale_));
  lineHeight_ = baseline_ + static_cast<int>(std::ceil(-face->descender * scale_));
}

OutlineFace::~OutlineFace() = default;

unsigned OutlineFace::GlyphIndex(uint32_t codePoint) const { return FT_Get_Char_Index(handles_->face, codePoint); }

int OutlineFace::Advance(unsigned glyph) const {
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE makes the advance come in font units instead of 16.16 pixels.
  if (FT_Error error = FT_Get_Advance(handles_->face, glyph, FT_LOAD_NO_SCALE, &advance)) {
    Refuse("glyph " + std::to_string(glyph) + " of the face cannot be read", error);
  }
  return static_cast<int>(std::lround(static_cast<float>(advance) * scale_));
}

// The glyph's box on whole pixels, cut to the window; the outline in font units scaled and
// moved so that the cut box's top left corner is the bitmap's (FreeType's bitmap has y
// upwards from its bottom row, and draws nothing outside it).
GlyphCoverage OutlineFace::Coverage(unsigned glyph, const GlyphWindow& window) const {
  const std::string name = "glyph " + std::to_string(glyph) + " of the face";
  // The slot belongs to the face and is overwritten by each load, so the outline can be changed in
  // place below.
  if (FT_Error error = FT_Load_Glyph(handles_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) {
    Refuse(name + " cannot be read", error);
  }
  const FT_GlyphSlot slot = handles_->face->glyph;
  GlyphCoverage coverage;
  // A glyph without points, such as a space, gives an empty coverage and no error.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return coverage;
  FT_Outline& outline = slot->outline;
  FT_BBox box;
  // The control box also encloses the curves' control points, so it may be larger than the shape
  // but never cuts it.
  FT_Outline_Get_CBox(&outline, &box);
  const float left = std::max(std::floor(box.xMin * scale_), static_cast<float>(window.left));
  const float top = std::max(std::floor(-box.yMax * scale_), static_cast<float>(window.top));
  const float right = std::min(std::ceil(box.xMax * scale_), static_cast<float>(window.left + window.width));
  const float bottom = std::min(std::ceil(-box.yMin * scale_), static_cast<float>(window.top + window.height));
  if (!(right > left && bottom > top)) return coverage;
  coverage = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
              static_cast<int>(bottom - top), {}};
  for (FT_Vector& point : std::span(outline.points, static_cast<size_t>(outline.n_points))) {
    point.x = std::lround((static_cast<float>(point.x) * scale_ - left) * 64);
    // Adding bottom puts the box's lower edge at 0: with bottom at 5, a point 5 pixels below the
    // baseline lands on the lowest row's edge. The factor 64 gives FreeType's 26.6 fixed point.
    point.y = std::lround((static_cast<float>(point.y) * scale_ + bottom) * 64);
  }
  coverage.alpha.assign(static_cast<size_t>(coverage.width) * coverage.height, 0);
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(coverage.height);
  bitmap.width = static_cast<unsigned>(coverage.width);
  // A positive pitch puts the top row first in the buffer, and a pitch equal to the width leaves
  // no padding, which is the layout of alpha.
  bitmap.pitch = coverage.width;
  bitmap.buffer = coverage.alpha.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Error error = FT_Outline_Get_Bitmap(handles_->library, &outline, &bitmap)) {
    Refuse(name + " cannot be drawn", error);
  }
  return coverage;
}

}  // namespace formats
