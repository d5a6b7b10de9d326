// The records of an object template (".god", type key 7) as stored and held in memory: the
// header, one state record per described automat state, the spawn records of the two spawn
// lists, the weapon mounts and the attached children. Little-endian, each a self-sized block.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ParamBlock.h"
#include "Kernel/ZR_ResourceID.h"

inline constexpr std::uint32_t kObjectTemplateTypeKey = 7;
inline constexpr std::uint32_t kAutomatNameTypeKey = 6;
inline constexpr std::uint32_t kTemplateHeaderKind = 10;
inline constexpr std::uint32_t kStateRecordKind = 11;

// Automat states 0 to 11; a template describes any of them.
inline constexpr int kAutomatStateCount = 12;

// Render kinds of a template, which become each object's render mode.
inline constexpr std::int32_t kRenderFlat = 1;
inline constexpr std::int32_t kRenderMesh = 2;
inline constexpr std::int32_t kRenderScreen = 3;

// Header flags.
inline constexpr std::uint32_t kTemplateCullClockwise = 0x2;
inline constexpr std::uint32_t kTemplateAlphaTest = 0x20;
inline constexpr std::uint32_t kTemplateTransparent = 0x40;

// State record flags.
inline constexpr std::uint32_t kStateLinearFilter = 0x1;
inline constexpr std::uint32_t kStateSkinnedMesh = 0x4;

struct TemplateHeader : ParamBlock {
  ResourceID automatId;   // automat name (type key 6)
  ResourceID layerId;     // scene-layer name (type key 11); its entry index picks the layer
  ResourceID materialId;  // type key 21
  std::int32_t reserved1;
  ResourceID extraMeshId;  // type key 19, loaded plain
  // The physics body the behaviours give the objects: 1 sphere, 2 or 4 box, 8 or 16 the
  // extra mesh; the kernel does not read it.
  std::int32_t bodyShape;
  float scale[3];
  float pivot[3];
  float footprintCentre[3];  // centre of the object's box relative to its position
  float boxSize[3];
  std::int32_t reserved3;
  std::int32_t renderKind;
  std::uint16_t reserved4;
  std::uint16_t weaponCount;
  std::uint16_t spawnACount;
  std::uint16_t childCount;
  std::uint16_t spawnBCount;
  std::uint16_t reserved5;
  std::uint32_t flags;
  std::uint16_t stateCount;
  std::uint16_t reserved6;
};

struct StateRecord : ParamBlock {
  ResourceID textureId;  // type key 22
  ResourceID meshId;     // type key 19
  std::int32_t frameCount;
  float animationSpeed;  // frames per second
  std::uint32_t flags;
};

struct SpawnRecord : ParamBlock {
  ResourceID templateId;  // -1: the record emits nothing
  float offset[3];
  float positionSpread;
  std::uint8_t randomPosition;
  std::uint8_t reserved1[3];
  float angles[3];
  float angleSpread;
  std::uint8_t randomAngles;
  std::uint8_t reserved2;
  std::uint16_t interval;  // milliseconds between bursts
  std::uint16_t intervalSpread;
  std::uint8_t randomInterval;
  std::uint8_t reserved3;
  std::int32_t value;
  std::int32_t valueSpread;
  std::uint8_t randomValue;
  std::uint8_t reserved4[3];
  std::int32_t count;  // objects per burst
  std::int32_t countSpread;
  std::uint8_t randomCount;
  std::uint8_t attach;  // emitted objects become children placed in local coordinates
  std::uint16_t reserved5;
};

struct WeaponMount : ParamBlock {
  float position[3];
  float angles[3];
  ResourceID weaponId;  // type key 10
};

struct ChildRecord : ParamBlock {
  float position[3];
  float angles[3];
  ResourceID templateId;
};

static_assert(sizeof(TemplateHeader) == 108 && sizeof(StateRecord) == 28 && sizeof(SpawnRecord) == 80 &&
              sizeof(WeaponMount) == 36 && sizeof(ChildRecord) == 36);
