// The sprite base of every interface element, of the bitmap font and of the game object:
// a texture cut into frames side by side, a colour, a scale, a rotation and the visible,
// active and in-use switches. It draws through the sprite interface of GlobalFrame, inside
// the sprite batch the caller has begun, and fetches its texture from the resource
// server's graph server.
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_Object.h"
#include "platform/win32/window.h"

class CZR_GameMainFrame;
class CZR_ResourceServer;
class ID3DXSprite;

class CZR_Sprite : public CZR_Object {
 public:
  // A kind-7 block without texture, of one frame, in opaque white; visible.
  explicit CZR_Sprite(CZR_Object* parent);

  virtual std::int32_t* GetId();
  virtual std::int32_t* GetFrames();
  virtual std::uint32_t* GetColor();
  // The colour without its alpha byte.
  virtual std::uint32_t GetRGB();
  // ORs the value into the colour's alpha byte, which is kept.
  virtual void SetRGB(std::uint32_t rgb);
  virtual std::uint8_t GetAlpha();
  virtual void SetAlpha(std::uint8_t alpha);
  // Fetches the texture record again, after a device reset; frames and scale stay.
  virtual void ReloadTexture(CZR_ResourceServer* resources);
  // Draws, in order of precedence: the full-screen picture, the picture, the current
  // frame of the texture; nothing while invisible.
  virtual void Draw();
  // Fetches the texture of the block's resource ID and cuts it into the block's frame
  // count, scaling so that one frame covers the block's width and height.
  virtual void BindTexture(CZR_ResourceServer* resources);

  SpriteBlock* Block() const { return static_cast<SpriteBlock*>(m_pBlock); }
  const std::vector<RECT>& FrameRects() const { return m_frameRects; }
  TextureRecord* Texture() const { return m_pTexture; }

  std::int32_t m_frameIndex = 0;
  bool m_fullScreen = false;
  // Drawn instead of the texture while set; not owned.
  TextureRecord* m_pPicture = nullptr;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  bool m_visible = true;
  bool m_active = false;
  bool m_inUse = false;
  float m_rotation = 0.0f;

 protected:
  // Fetches the texture of the block's resource ID and cuts it into the block's frame count
  // over a grid of columns x rows, scaling so that one frame covers the block's width and
  // height. No frames when the grid has too few cells or a frame would be narrower or
  // lower than a pixel.
  void BindFrameGrid(CZR_ResourceServer* resources, std::int32_t columns, std::int32_t rows);

 private:
  void DrawFullScreenPicture(const CZR_GameMainFrame& frame) const;
  void DrawPicture(ID3DXSprite* sprite) const;
  void DrawFrame(ID3DXSprite* sprite) const;

  std::vector<RECT> m_frameRects;
  TextureRecord* m_pTexture = nullptr;
};
