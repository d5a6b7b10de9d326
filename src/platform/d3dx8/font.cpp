// Text drawn as the quads of stb's line-segment face, one screen-space triangle list per
// call, in the vertex colour with no texture.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8/com_object.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/device_state.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace {

// The face's own line height and its average glyph advance, in its pixels.
constexpr float kFaceLineHeight = 12.0f;
constexpr float kFaceGlyphWidth = 6.0f;

// Must match the 16-byte vertex that stb_easy_font_print writes: three floats, then four colour
// bytes.
struct FaceVertex {
  float x, y, z;
  unsigned char color[4];
};

// The field order is the one kTextFvf declares: position with rhw, then diffuse colour.
struct TextVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};
constexpr DWORD kTextFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// The face knows printable ASCII only; every other byte but the line feed shows as '?'.
std::string Printable(const char* text, int count) {
  // A negative count means zero-terminated text; otherwise reading stops at count or at an earlier
  // zero.
  size_t length = count < 0 ? std::strlen(text) : strnlen(text, size_t(count));
  std::string printable(text, length);
  for (char& c : printable) {
    // Bytes above 127 are caught whether char is signed (below 32) or unsigned (above 126).
    if (c != '\n' && (c < 32 || c > 126)) c = '?';
  }
  return printable;
}

class Font final : public d3dx8::ComObject<ID3DXFont> {
 public:
  Font(IDirect3DDevice8* device, float scale) : ComObject(device), scale_(scale) {}

  // Returns the text height in pixels, whether it draws or measures. DT_CALCRECT is the only
  // format flag consulted.
  int DrawTextA(const char* text, int count, RECT* rect, DWORD format, D3DCOLOR color) override {
    if (!text || !rect) return 0;
    std::string printable = Printable(text, count);
    int height = int(std::ceil(float(stb_easy_font_height(printable.data())) * scale_));
    if (format & DT_CALCRECT) {
      rect->right = rect->left + LONG(std::ceil(float(stb_easy_font_width(printable.data())) * scale_));
      rect->bottom = rect->top + height;
      return height;
    }
    std::vector<TextVertex> triangles = Triangles(printable, float(rect->left), float(rect->top), color);
    // Text without visible strokes, such as spaces, yields no quads and leaves the device alone.
    if (triangles.empty()) return height;
    d3dx8::SavedDrawingState saved;
    // Capture must come before the first state change, including the vertex shader set below.
    saved.Capture(device());
    d3dx8::SetDrawingStates(device(), false);
    device()->SetVertexShader(kTextFvf);
    device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(triangles.size() / 3), triangles.data(), sizeof(TextVertex));
    saved.Restore(device());
    return height;
  }

 private:
  std::vector<TextVertex> Triangles(std::string& text, float left, float top, D3DCOLOR color) const {
    // Room for 64 vertices, or 16 quads, per character; the extra 64 keep the buffer non-empty for
    // empty text. Two characters get 192 vertices, or 3072 bytes.
    std::vector<FaceVertex> quads(text.size() * 64 + 64);
    int quadCount = stb_easy_font_print(0, 0, text.data(), nullptr, quads.data(), int(quads.size() * sizeof(FaceVertex)));
    std::vector<TextVertex> triangles;
    triangles.reserve(size_t(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q) {
      // Splits each quad along the diagonal from corner 0 to corner 2.
      for (int corner : {0, 1, 2, 0, 2, 3}) {
        const FaceVertex& v = quads[size_t(q) * 4 + size_t(corner)];
        // Direct3D 8 puts pixel centres at whole coordinates, hence the half-pixel shift: left 10,
        // x 4 and scale 1.5 give 15.5.
        triangles.push_back({left + v.x * scale_ - 0.5f, top + v.y * scale_ - 0.5f, 0.0f, 1.0f, color});
      }
    }
    return triangles;
  }

  float scale_;
};

// Height wins over width, and its sign is ignored: -18 gives 18 / 12 = 1.5. With height 0, a width
// of 9 gives 9 / 6 = 1.5; with neither, the face keeps its own size.
float FaceScale(const LOGFONTA& description) {
  if (description.lfHeight != 0) return float(std::labs(description.lfHeight)) / kFaceLineHeight;
  if (description.lfWidth > 0) return float(description.lfWidth) / kFaceGlyphWidth;
  return 1.0f;
}

}  // namespace

HRESULT D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONTA* description, ID3DXFont** font) {
  if (!font) return D3DERR_INVALIDCALL;
  *font = nullptr;
  if (!device || !description) return D3DERR_INVALIDCALL;
  *font = new Font(device, FaceScale(*description));
  return D3D_OK;
}
