// The blocks of a level file (".lvl"): the header with the camera and the group counts and
// the prize entries. Every block is self-sized and read
// over a record that holds its defaults, so a shorter stored block keeps them.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ParamBlock.h"

inline constexpr std::uint32_t kLevelHeaderKind = 16;
inline constexpr std::uint32_t kLevelHeaderSize = 72;
inline constexpr std::uint32_t kLevelGridSize = 36;
inline constexpr std::uint32_t kLevelRecordSize = 188;
inline constexpr std::uint32_t kLevelPrizeSize = 16;

// Level kind 1: a menu or splash level, without intro camera, captions, fade or shadow plane.
inline constexpr std::uint16_t kLevelKindMenu = 1;

struct LevelHeader : ParamBlock {
  float eye[3];
  float target[3];
  float up[3];
  std::uint32_t intro;  // non-zero: the level starts with the intro camera
  float introFov;       // replaced by the intro camera's own
  float viewWidth;      // of the orthographic camera
  std::uint8_t unread[8];
  std::uint16_t levelKind;
  std::uint16_t compoundCount;
  std::uint16_t motionCount;
  std::uint16_t prizeCount;
};
static_assert(sizeof(LevelHeader) == kLevelHeaderSize);

struct LevelPrizeEntry : ParamBlock {
  std::int32_t templateId;  // -1 before reading
  std::int32_t weight;      // the entry's share of the random draw
};
static_assert(sizeof(LevelPrizeEntry) == kLevelPrizeSize);
