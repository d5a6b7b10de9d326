// Object templates (".god", type key 7): the header, then each described state's number and
// record, the first spawn list, the weapon mounts, the children and the second spawn list,
// each record a self-sized block. Unset IDs are -1 and every other field 0, as the kernel
// makes a new template, but for render kind 1.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

struct TemplateStateFields {
  uint16_t number = 0;  // the automat state, 0 to 11
  int32_t textureId = -1;
  int32_t meshId = -1;
  int32_t frameCount = 0;
  float animationSpeed = 0;  // frames per second
  uint32_t flags = 0;
};

struct SpawnFields {
  int32_t templateId = -1;
  float offset[3] = {0, 0, 0};
  float positionSpread = 0;
  bool randomPosition = false;
  float angles[3] = {0, 0, 0};
  float angleSpread = 0;
  bool randomAngles = false;
  uint16_t interval = 0;  // milliseconds
  uint16_t intervalSpread = 0;
  bool randomInterval = false;
  int32_t value = 0;
  int32_t valueSpread = 0;
  bool randomValue = false;
  int32_t count = 0;
  int32_t countSpread = 0;
  bool randomCount = false;
  bool attach = false;
};

// A weapon mount (id: the weapon) or an attached child (id: its template).
struct PlacedFields {
  float position[3] = {0, 0, 0};
  float angles[3] = {0, 0, 0};
  int32_t id = -1;
};

struct TemplateFields {
  int32_t automatId = -1;
  int32_t layerId = -1;
  int32_t materialId = -1;
  int32_t extraMeshId = -1;
  int32_t bodyShape = 0;  // the physics body: 1 sphere, 2 or 4 box, 8 or 16 the extra mesh
  float scale[3] = {0, 0, 0};
  float pivot[3] = {0, 0, 0};
  float footprintCentre[3] = {0, 0, 0};
  float boxSize[3] = {0, 0, 0};
  int32_t renderKind = 1;
  uint32_t flags = 0;
  std::vector<TemplateStateFields> states;  // in file order; numbers are written as given
  std::vector<SpawnFields> spawnA;
  std::vector<PlacedFields> weapons;
  std::vector<PlacedFields> children;
  std::vector<SpawnFields> spawnB;
};

// The ".god" bytes. Throws std::invalid_argument when a list has more than 65535 records.
std::vector<uint8_t> TemplateBytes(const TemplateFields& fields);

}  // namespace formats
