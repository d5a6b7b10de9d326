// The blocks of the behaviours whose data the kernel itself reads: the shadow plane's, the
// blob fields that bricks and creatures share, and the caption's. Each block frees what it
// owns when the object deletes it.
#pragma once

#include <cstdint>
#include <memory>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_PtrArray.h"

class CZR_GameObject;
class CZR_Sprite;
struct DynamicTexture;
struct MeshRecord;

// The shadow plane's block: the target the bricks' shadows are drawn into, the blob object
// that draws each shadow, the plane itself and the plane's own quad.
struct ShadowPlaneData : AutomatData {
  ShadowPlaneData() = default;
  // Releases the quad's vertex buffer, then its index buffer, and deletes it.
  ~ShadowPlaneData() override;
  ShadowPlaneData(const ShadowPlaneData&) = delete;
  ShadowPlaneData& operator=(const ShadowPlaneData&) = delete;

  float startWord = 0.0f;
  // The 128 x 128 render target in the frame's dynamic textures, which the frame fills in
  // after each creation or reset of the device and removes at a level switch; none when
  // the frame keeps no such list.
  DynamicTexture* target = nullptr;
  CZR_GameObject* blob = nullptr;   // not owned
  CZR_GameObject* plane = nullptr;  // not owned
  MeshRecord* quad = nullptr;       // owned, with its buffers
};

// The fields that the brick and the creature behaviours keep at the same place, behind the
// body: the object's own shadow blob and how its shadow is drawn.
struct BlobShadowData : BodyAutomatData {
  CZR_GameObject* blob = nullptr;  // not owned
  // Creatures: 1 casts no shadow. Either kind: non-zero draws a circular blob.
  std::int32_t shadowWord = 0;
  // Set: a circular blob.
  std::uint8_t circularShadow = 0;
};

// The caption's block: the letter objects it shows and the font it draws them with.
struct CaptionData : AutomatData {
  // The list is the caption's, made once and kept across re-initialisation; the letters
  // belong to their layers.
  std::unique_ptr<CPtrArray<CZR_GameObject>> letters;
  // The caption font (a CZR_Font of the font server), held as the sprite whose texture
  // the letters are drawn with.
  CZR_Sprite* font = nullptr;
};
