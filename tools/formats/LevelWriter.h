// Level files (".lvl"): the header, the grid block, the counted map, decal and object
// records, the four counted tables of 32-bit values, the motion groups and the prize
// entries, as the kernel's level reader takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace formats {

// One placed object: a 188-byte game-object block with the fields a level sets.
struct LevelObjectFields {
  int32_t templateId = -1;
  float position[3] = {0, 0, 0};
  float angles[3] = {0, 0, 0};  // pitch, yaw, roll in radians
  float scale[3] = {1, 1, 1};
  int32_t pathId = -1;
  float pathSpeed = 0;
  uint32_t flags = 0;  // 0x4: starts hidden and inactive
  int32_t objectId = 0;
  uint16_t compoundGroup = 0xFFFF;
  uint16_t motionGroup = 0xFFFF;
  float pathStart = 0;
  int32_t textureId = -1;
  int32_t prizeId = -1;
  int32_t effectId = -1;
  uint8_t switchedOn = 1;  // the machines' on switch: they work only while it is set
  uint8_t brickOption = 0;
  float energyLimit = 0;
};

struct LevelMotionFields {
  uint16_t kind = 1;  // 1 about x, 2 about y, 4 about z, 5 about the axis
  float rate = 0;     // radians per millisecond
  float lower = -30;  // the reader scales the limits by 0.008722 into radians
  float upper = 30;
  bool oscillating = false;
  bool sine = false;
  float axis[3] = {0, 1, 0};
  float position[3] = {0, 0, 0};
  int32_t pathId = -1;
  uint32_t colour = 0xFF447788;
};

struct LevelPrizeFields {
  int32_t templateId = -1;
  int32_t weight = 1;
};

struct LevelFields {
  float eye[3] = {80, 170, 350};
  float target[3] = {80, 26, 80};
  float up[3] = {0, 1, 0};
  bool intro = false;
  float introFov = 51;
  float viewWidth = 800;
  uint16_t levelKind = 0;
  uint16_t compoundCount = 0;
  float gridColumns = 1;
  float gridRows = 1;
  float cellWidth = 1000;
  float cellHeight = 1000;
  std::vector<LevelObjectFields> map;
  std::vector<LevelObjectFields> decals;
  std::vector<LevelObjectFields> objects;
  std::vector<int32_t> forms;
  std::vector<int32_t> triggers;
  std::vector<int32_t> third;
  std::vector<int32_t> fourth;
  std::vector<LevelMotionFields> motions;
  std::vector<LevelPrizeFields> prizes;
  // Stores the header this many bytes long (at least 8, at most 72) when set.
  std::optional<uint32_t> headerSize;
};

// The ".lvl" bytes. Throws std::invalid_argument for more than 65535 entries of a table, a
// header size outside 8 to 72 or too short for
// the counts it must hold, or a compound or motion-group index that names no group.
std::vector<uint8_t> LevelBytes(const LevelFields& level);

}  // namespace formats
