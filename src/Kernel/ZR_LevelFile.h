// The blocks of a level file (".lvl"): the header with the camera and the group counts, the
// prize entries, and the stored image of a motion group. Every block is self-sized and read
// over a record that holds its defaults, so a shorter stored block keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_ParamBlock.h"

inline constexpr std::uint32_t kLevelHeaderKind = 16;
inline constexpr std::uint32_t kLevelHeaderSize = 72;
inline constexpr std::uint32_t kLevelGridSize = 36;
inline constexpr std::uint32_t kLevelRecordSize = 188;
inline constexpr std::uint32_t kLevelMotionSize = 188;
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

// A motion group as the file stores it: the stored size and the bytes after it, as many as
// the size says. Building the group lays these bytes over a freshly initialised group, so
// the group's own defaults fill what a short block leaves out. The words that hold the
// group's runtime pointers and path-following state are cleared on reading: the file's
// values there mean nothing.
struct LevelMotionImage : ParamBlock {
  std::uint8_t rest[kLevelMotionSize - sizeof(ParamBlock)];
};
static_assert(sizeof(LevelMotionImage) == kLevelMotionSize);

// Byte ranges of the runtime fields of a motion group: the path (136), the path-following
// state (140 to 151), the path's origin (160 to 167), the work block (176), the object list (184).
struct LevelMotionRuntimeRange {
  std::uint32_t offset;
  std::uint32_t size;
};
inline constexpr LevelMotionRuntimeRange kLevelMotionRuntime[] = {{136, 16}, {160, 8}, {176, 4}, {184, 4}};

// Offsets of the motion-group fields the level reads from the image.
inline constexpr std::uint32_t kLevelMotionKindOffset = 128;
inline constexpr std::uint32_t kLevelMotionPathOffset = 132;
