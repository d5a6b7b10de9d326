/*
 * Keeps a sprite's settings in its parameter block and draws it through the D3DX sprite of
 * GlobalFrame. BindTexture must run after the block's ID, frame count, width and height are set,
 * since it derives the frame rectangles and the scale from them once. Draw then picks one of three
 * paths, of which just the plain frame uses those results. An empty rectangle list stands for
 * "nothing bound" in both drawing and reloading.
 */
#include "Kernel/ZR_Sprite.h"

#include "Kernel/ZR_FrameRects.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

constexpr std::uint32_t kAlphaMask = 0xFF000000u;
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;
// A picture drawn at a sprite's place is scaled from its texture to the logical screen.
constexpr D3DXVECTOR2 kPictureScale{0.9375f, 0.703125f};
constexpr float kScreenCentreX = 400.0f;
constexpr float kScreenCentreY = 300.0f;

// Drops the depth, as sprites are placed in two dimensions.
D3DXVECTOR2 WorldPlace(const CZR_Object& object) {
  float world[3];
  object.GetWorldPosition(world);
  return {world[0], world[1]};
}

}  // namespace

CZR_Sprite::CZR_Sprite(CZR_Object* parent) : CZR_Object(parent) {
  // The block must have room for the sprite fields before Block() is used to write them.
  GrowBlock(sizeof(SpriteBlock));
  SpriteBlock* block = Block();
  block->size = sizeof(SpriteBlock);
  block->kind = kSpriteBlockKind;
  block->resourceId = kNoResource;
  block->frames = 1;
  block->colour = kOpaqueWhite;
}

std::int32_t* CZR_Sprite::GetId() { return &Block()->resourceId; }

std::int32_t* CZR_Sprite::GetFrames() { return &Block()->frames; }

std::uint32_t* CZR_Sprite::GetColor() { return &Block()->colour; }

std::uint32_t CZR_Sprite::GetRGB() { return *GetColor() & ~kAlphaMask; }

// Goes through the virtual GetColor, so an override that returns another address redirects the RGB
// and alpha accessors as well.
void CZR_Sprite::SetRGB(std::uint32_t rgb) { *GetColor() = (*GetColor() & kAlphaMask) | rgb; }

std::uint8_t CZR_Sprite::GetAlpha() { return static_cast<std::uint8_t>(*GetColor() >> 24); }

void CZR_Sprite::SetAlpha(std::uint8_t alpha) {
  *GetColor() = (*GetColor() & ~kAlphaMask) | static_cast<std::uint32_t>(alpha) << 24;
}

// Treats the texture as a single row with one column per frame.
void CZR_Sprite::BindTexture(CZR_ResourceServer* resources) { BindFrameGrid(resources, *GetFrames(), 1); }

void CZR_Sprite::BindFrameGrid(CZR_ResourceServer* resources, std::int32_t columns, std::int32_t rows) {
  const std::int32_t id = *GetId();
  // The old texture pointer stays, but without rectangles DrawFrame draws nothing and
  // ReloadTexture leaves it alone.
  if (id == kNoResource || id == 0) {
    m_frameRects.clear();
    return;
  }
  m_pTexture = resources->GraphServer()->GetTexture(id);
  // Cleared before the checks below, so a failed bind cannot leave rectangles that belong to the
  // previous texture.
  m_frameRects.clear();
  IDirect3DTexture8* picture = m_pTexture ? m_pTexture->FirstFrame() : nullptr;
  if (!picture) return;
  // A frame narrower or lower than a pixel would have no size to scale from.
  D3DSURFACE_DESC top{};
  // The counts are tested against 1 before the casts, as a negative value would become a huge
  // unsigned one.
  if (FAILED(picture->GetLevelDesc(0, &top)) || columns < 1 || rows < 1 || static_cast<UINT>(columns) > top.Width ||
      static_cast<UINT>(rows) > top.Height) {
    return;
  }
  m_frameRects = MakeFrameRects(picture, *GetFrames(), columns, rows);
  if (m_frameRects.empty()) return;
  const RECT& first = m_frameRects.front();
  // Measured on the first frame and used for all of them: a width of 64 over a frame 32 pixels
  // wide gives 2.0. A later change of width or height needs a new bind.
  m_scaleY = static_cast<float>(*GetHeight()) / static_cast<float>(first.bottom - first.top);
  m_scaleX = static_cast<float>(*GetWidth()) / static_cast<float>(first.right - first.left);
}

void CZR_Sprite::ReloadTexture(CZR_ResourceServer* resources) {
  if (!m_frameRects.empty()) m_pTexture = resources->GraphServer()->GetTexture(*GetId());
}

void CZR_Sprite::Draw() {
  if (!m_visible || !GlobalFrame || !GlobalFrame->m_pSprite) return;
  // Without a picture this path draws nothing; it does not fall back to the texture frame.
  if (m_fullScreen) {
    DrawFullScreenPicture(*GlobalFrame);
  } else if (m_pPicture) {
    DrawPicture(GlobalFrame->m_pSprite);
  } else {
    DrawFrame(GlobalFrame->m_pSprite);
  }
}

void CZR_Sprite::DrawFullScreenPicture(const CZR_GameMainFrame& frame) const {
  IDirect3DTexture8* texture = m_pPicture ? m_pPicture->FirstFrame() : nullptr;
  D3DSURFACE_DESC top{};
  if (!texture || FAILED(texture->GetLevelDesc(0, &top))) return;
  const float width = frame.m_nPictureWidth;
  const float height = frame.m_nPictureHeight;
  // A picture width of 800 over a 512-pixel texture gives 1.5625.
  const D3DXVECTOR2 scale{width / static_cast<float>(top.Width), height / static_cast<float>(top.Height)};
  // Centres the picture: 640 x 480 is placed at (80, 60), and 800 x 600 at (0, 0).
  const D3DXVECTOR2 place{kScreenCentreX - width * 0.5f, kScreenCentreY - height * 0.5f};
  // The sprite's own colour and rotation are not applied here.
  frame.m_pSprite->Draw(texture, nullptr, &scale, nullptr, 0.0f, &place, kOpaqueWhite);
}

void CZR_Sprite::DrawPicture(ID3DXSprite* sprite) const {
  IDirect3DTexture8* texture = m_pPicture->FirstFrame();
  if (!texture) return;
  const D3DXVECTOR2 place = WorldPlace(*this);
  // Uses the fixed picture scale, not m_scaleX and m_scaleY, which were derived from the bound
  // texture's frames.
  sprite->Draw(texture, nullptr, &kPictureScale, nullptr, m_rotation, &place, Block()->colour);
}

void CZR_Sprite::DrawFrame(ID3DXSprite* sprite) const {
  IDirect3DTexture8* texture = m_pTexture ? m_pTexture->FirstFrame() : nullptr;
  // m_frameIndex is public and unchecked when set, so it is tested here; with no rectangles, no
  // index passes.
  if (!texture || m_frameIndex < 0 || static_cast<std::size_t>(m_frameIndex) >= m_frameRects.size()) return;
  const D3DXVECTOR2 scale{m_scaleX, m_scaleY};
  const D3DXVECTOR2 place = WorldPlace(*this);
  sprite->Draw(texture, &m_frameRects[m_frameIndex], &scale, nullptr, m_rotation, &place, Block()->colour);
}
