// The sprite: each Draw is one textured screen-space quad, transformed on the CPU.
#include <cmath>

#include "platform/d3dx8/com_object.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/device_state.h"

namespace {

// Draws textured rectangles as two-triangle fans whose corners are already in screen space. Begin
// saves the device state and sets up drawing, End restores it, and saved_ tells whether such a
// pair is open. Draw opens and closes a pair of its own when none is open, so several draws inside
// one Begin and End share a single save and restore.
struct SpriteVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
// Describes SpriteVertex to the device: position with rhw, diffuse colour, one texture coordinate
// pair. The struct's member order must stay in step with it.
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class Sprite final : public d3dx8::ComObject<ID3DXSprite> {
 public:
  using ComObject::ComObject;

  HRESULT Begin() override {
    if (saved_.captured()) return D3DERR_INVALIDCALL;
    saved_.Capture(device());
    d3dx8::SetDrawingStates(device(), true);
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture8* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
               const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
               D3DCOLOR color) override {
    if (!texture) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (FAILED(hr)) return hr;
    RECT area = sourceRect ? *sourceRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
    // Noted before Begin, since afterwards a pair opened here would look the same as the caller's.
    // The level query comes earlier, so its failure leaves no state to restore.
    bool ownPair = !saved_.captured();
    if (ownPair) Begin();
    SpriteVertex quad[4];
    BuildQuad(desc, area, scaling ? *scaling : D3DXVECTOR2{1, 1}, rotationCenter ? *rotationCenter : D3DXVECTOR2{0, 0},
              rotation, translation ? *translation : D3DXVECTOR2{0, 0}, color, quad);
    device()->SetTexture(0, texture);
    device()->SetVertexShader(kSpriteFvf);
    hr = device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SpriteVertex));
    if (ownPair) End();
    return hr;
  }

  HRESULT End() override {
    if (!saved_.captured()) return D3DERR_INVALIDCALL;
    saved_.Restore(device());
    return D3D_OK;
  }

 private:
  // Corners of the rectangle, scaled, turned about the centre, moved; less half a pixel so
  // that texel edges fall on pixel edges.
  static void BuildQuad(const D3DSURFACE_DESC& desc, const RECT& area, D3DXVECTOR2 scale, D3DXVECTOR2 centre,
                        float rotation, D3DXVECTOR2 move, D3DCOLOR color, SpriteVertex quad[4]) {
    float width = float(area.right - area.left), height = float(area.bottom - area.top);
    // Texel edges become fractions of the top level's size: columns 32 to 64 of a 128-wide texture
    // run from 0.25 to 0.5.
    float u0 = float(area.left) / float(desc.Width), u1 = float(area.right) / float(desc.Width);
    float v0 = float(area.top) / float(desc.Height), v1 = float(area.bottom) / float(desc.Height);
    const float corners[4][4] = {{0, 0, u0, v0}, {width, 0, u1, v0}, {width, height, u1, v1}, {0, height, u0, v1}};
    float c = std::cos(rotation), s = std::sin(rotation);
    for (int i = 0; i < 4; ++i) {
      // The centre is subtracted after scaling, so it is measured in scaled pixels: a 64-wide area
      // at scale 2 turns about its middle with a centre x of 64.
      float x = corners[i][0] * scale.x - centre.x, y = corners[i][1] * scale.y - centre.y;
      // Screen y grows downwards, so a positive angle in radians turns the quad clockwise.
      float turnedX = x * c - y * s + centre.x, turnedY = x * s + y * c + centre.y;
      quad[i] = {turnedX + move.x - 0.5f, turnedY + move.y - 0.5f, 0.0f, 1.0f, color, corners[i][2], corners[i][3]};
    }
  }

  d3dx8::SavedDrawingState saved_;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite) {
  if (!sprite) return D3DERR_INVALIDCALL;
  *sprite = device ? new Sprite(device) : nullptr;
  return device ? D3D_OK : D3DERR_INVALIDCALL;
}
