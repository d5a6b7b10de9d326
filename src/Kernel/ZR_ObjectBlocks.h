// The self-sized blocks of the root object (kind 6, 56 bytes) and of the sprite (kind 7,
// 72 bytes) as stored in resources and held in memory; derived kinds begin with them.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ParamBlock.h"

inline constexpr std::uint32_t kObjectBlockKind = 6;
inline constexpr std::uint32_t kSpriteBlockKind = 7;

struct ObjectBlock : ParamBlock {
  float position[3];  // x, y, z; logical screen pixels for interface elements
  float angles[3];    // pitch, yaw, roll in radians
  float scale[3];
  std::int32_t width;
  std::int32_t height;
  std::int32_t depth;
};

struct SpriteBlock : ObjectBlock {
  std::int32_t resourceId;  // the texture; a game object keeps its template here
  std::int32_t frames;      // frames side by side in one row of the texture
  std::uint32_t colour;     // ARGB modulating the texture
  std::uint32_t reserved;
};

static_assert(sizeof(ObjectBlock) == 56 && sizeof(SpriteBlock) == 72);
