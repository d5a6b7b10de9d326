// The records the graph server keeps per texture and per material resource, and that
// sprites, fonts, templates and game objects point to. On disk a texture record is 28 bytes
// and a material record 84, little-endian; the pointers they hold in memory have a 32-bit
// placeholder there, which is ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "platform/d3d8/d3d8.h"

inline constexpr std::uint32_t kTextureTypeKey = 22;
inline constexpr std::uint32_t kMaterialTypeKey = 21;
inline constexpr std::size_t kTextureRecordSize = 28;
inline constexpr std::size_t kMaterialRecordSize = 84;

// Texture record flags.
inline constexpr std::uint32_t kTextureForceA8R8G8B8 = 0x2;
inline constexpr std::uint32_t kTextureTwoMipLevels = 0x4;
// Set while loading when the bitmap is a 32-bit TGA: the alpha texture format is chosen.
inline constexpr std::uint32_t kTextureHasAlpha = 0x8;
// A reload uses the record in memory instead of reading it again.
inline constexpr std::uint32_t kTextureKeepRecord = 0x10;

// Material record flag: the texture applies.
inline constexpr std::uint32_t kMaterialTextured = 0x1;

// Every frame must be a cell of the grid: frames past it would be cut from outside the
// picture, and an empty grid has no frame size. A single frame is the whole picture.
inline bool FrameGridHoldsFrames(std::uint16_t columns, std::uint16_t rows, std::uint16_t frameCount) {
  return frameCount == 1 || (frameCount != 0 && std::uint32_t{frameCount} <= std::uint32_t{columns} * rows);
}

struct TextureRecord {
  ResourceID bitmapId = kNoResource;  // the image; its pixels become the texture
  ResourceID maskId = kNoResource;    // an image whose intensity becomes the alpha
  std::uint16_t columns = 1;          // the frame grid over the picture
  std::uint16_t rows = 1;
  std::uint16_t frameCount = 1;  // frames row by row from the top left
  std::uint16_t reserved = 0;
  D3DCOLOR colorKey = 255;  // handed to D3DX for the bitmap; 0 none
  std::uint32_t flags = 0;
  // One texture per frame, owned by the graph server; empty while the record is not
  // loaded. An entry is null when its texture could not be made.
  std::vector<IDirect3DTexture8*> frames;

  bool IsLoaded() const { return !frames.empty(); }
  IDirect3DTexture8* FirstFrame() const { return frames.empty() ? nullptr : frames[0]; }
};

struct MaterialRecord {
  ResourceID textureId = kNoResource;
  D3DMATERIAL8 material{};  // handed to SetMaterial as it stands
  std::uint32_t reserved = 0;
  std::uint32_t flags = 0;
  // The record of the texture ID when the textured flag is set, or null; not owned.
  TextureRecord* texture = nullptr;
};
