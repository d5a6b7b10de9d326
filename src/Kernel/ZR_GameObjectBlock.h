// The self-sized block of a game object (kind 4, 188 bytes), which levels store for every
// placed object and copy whole over the object's block. It begins with the root's 56 bytes.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ObjectBlocks.h"
#include "Kernel/ZR_ResourceID.h"

inline constexpr std::uint32_t kGameObjectBlockKind = 4;

// Block flags the kernel reads; behaviours give the other bits their own meanings.
// A path follower turns the object by half a turn more than its heading.
inline constexpr std::uint32_t kObjectPathReversed = 0x1;
// A path follower turns the object to face along its path.
inline constexpr std::uint32_t kObjectPathTurns = 0x2;
inline constexpr std::uint32_t kObjectPlacedHidden = 0x4;
// The object's stored world matrix is final: children use it instead of recomputing it.
inline constexpr std::uint32_t kObjectMatrixFinal = 0x8;
// With kObjectMatrixFinal: children take only the translation row of that matrix.
inline constexpr std::uint32_t kObjectPassTranslationOnly = 0x100;
// Drawing does not rebuild the world matrix; its owner maintains it.
inline constexpr std::uint32_t kObjectOwnMatrix = 0x4000;

inline constexpr std::uint16_t kNoGroup = 0xFFFF;

struct GameObjectBlock : ObjectBlock {
  ResourceID templateId;  // type key 7
  ResourceID pathId;      // type key 16
  float pathSpeed;
  std::uint8_t reserved1[32];
  std::int32_t reserved2;
  std::uint32_t flags;
  std::int32_t renderMode;  // overwritten from the template's render kind
  std::int32_t objectId;    // by which level triggers find the object
  std::uint16_t compoundGroup;
  std::uint16_t motionGroup;
  float pathStart;
  std::uint8_t reservedFlag;
  std::uint8_t reserved3[7];
  float viewPosition[3];  // the centre in view space, written by the transparent sort
  ResourceID textureId;
  ResourceID prizeId;
  ResourceID effectId;
  std::uint8_t switchedOn;
  std::uint8_t reserved4[3];
  std::uint8_t brickOption;
  std::uint8_t reserved5[3];
  float energyLimit;
  std::uint32_t reserved6;
  std::uint32_t reserved7;
  float travelOffset[3];
};

static_assert(sizeof(GameObjectBlock) == 188);
