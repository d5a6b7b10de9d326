/*
 * Writes a level as one byte sequence: header, grid, three record lists, four ID or value lists,
 * then motion groups and prizes. LevelBytes first checks the objects' group numbers, so a bad one
 * throws before anything is built. The lists carry a 16-bit count in front, but motions and prizes
 * have none there: their counts stand in the header, which must therefore agree with the tables at
 * the end.
 */
#include "LevelWriter.h"

#include <stdexcept>
#include <string>

#include "ByteWriter.h"

namespace formats {

namespace {

constexpr uint32_t kHeaderSize = 72;
constexpr uint32_t kHeaderKind = 16;
constexpr uint32_t kGridSize = 36;
constexpr uint32_t kRecordSize = 188;
constexpr uint32_t kRecordKind = 4;
constexpr uint32_t kPrizeSize = 16;

// Refuses what a 16-bit count field cannot hold instead of letting the cast wrap: 65536 would
// otherwise be written as 0.
uint16_t Count(size_t count, const char* what) {
  if (count > 0xFFFF) throw std::invalid_argument(std::string("more than 65535 ") + what);
  return static_cast<uint16_t>(count);
}

void Floats(ByteWriter& out, const float* values, int count) {
  for (int i = 0; i < count; ++i) out.F32(values[i]);
}

void Zeros(ByteWriter& out, size_t count) {
  for (size_t i = 0; i < count; ++i) out.U8(0);
}

std::vector<uint8_t> HeaderBytes(const LevelFields& level) {
  ByteWriter out;
  out.U32(kHeaderSize).U32(kHeaderKind);
  Floats(out, level.eye, 3);
  Floats(out, level.target, 3);
  Floats(out, level.up, 3);
  out.U32(level.intro ? 1 : 0).F32(level.introFov).F32(level.viewWidth);
  Zeros(out, 8);
  out.U16(level.levelKind).U16(level.compoundCount);
  out.U16(Count(level.motions.size(), "motion groups")).U16(Count(level.prizes.size(), "prize entries"));
  // The full 72-byte header is built first and then cut, so a shorter one keeps the leading fields
  // and loses the rest; at 56 bytes everything through the view width stays.
  std::vector<uint8_t> bytes = out.bytes();
  const uint32_t size = level.headerSize.value_or(kHeaderSize);
  if (size < 8 || size > kHeaderSize) throw std::invalid_argument("a level header is 8 to 72 bytes");
  // The compound, motion and prize counts occupy the last six bytes, 66 to 71, and nothing else in
  // the output gives the length of the motion and prize tables.
  if (size < kHeaderSize && (level.compoundCount || !level.motions.empty() || !level.prizes.empty())) {
    throw std::invalid_argument("a short level header has no room for group and prize counts");
  }
  bytes.resize(size);
  // The size word was written as 72 and must match the cut; no allowed size exceeds 72, so
  // changing the first byte is enough.
  bytes[0] = static_cast<uint8_t>(size);
  return bytes;
}

void Record(ByteWriter& out, const LevelObjectFields& object) {
  const size_t start = out.size();
  out.U32(kRecordSize).U32(kRecordKind);
  Floats(out, object.position, 3);
  Floats(out, object.angles, 3);
  Floats(out, object.scale, 3);
  Zeros(out, 12);  // width, height, depth
  out.I32(object.templateId).I32(object.pathId).F32(object.pathSpeed);
  Zeros(out, 36);
  out.U32(object.flags).I32(0).I32(object.objectId);
  out.U16(object.compoundGroup).U16(object.motionGroup).F32(object.pathStart);
  Zeros(out, 20);
  out.I32(object.textureId).I32(object.prizeId).I32(object.effectId);
  out.U8(object.switchedOn);
  Zeros(out, 3);
  out.U8(object.brickOption);
  Zeros(out, 3);
  out.F32(object.energyLimit);
  // The fields above take 168 bytes, so 20 zeros complete the record. The subtraction is unsigned,
  // so fields added above must not pass kRecordSize.
  Zeros(out, kRecordSize - (out.size() - start));
}

void Records(ByteWriter& out, const std::vector<LevelObjectFields>& records, const char* what) {
  out.U16(Count(records.size(), what));
  for (const LevelObjectFields& record : records) Record(out, record);
}

void Values(ByteWriter& out, const std::vector<int32_t>& values, const char* what) {
  out.U16(Count(values.size(), what));
  for (int32_t value : values) out.I32(value);
}

// The group's matrix is the identity until the reader's first update turns it.
void Motion(ByteWriter& out, const LevelMotionFields& motion) {
  const size_t start = out.size();
  out.U32(kRecordSize).U32(motion.colour).F32(0).F32(motion.lower).F32(motion.upper);
  out.U8(motion.sine ? 1 : 0).U8(motion.oscillating ? 1 : 0).U8(0).U8(0);
  Floats(out, motion.axis, 3);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out.F32(row == column ? 1.0f : 0.0f);
  }
  Floats(out, motion.position, 3);
  Zeros(out, 12);  // angles
  out.F32(motion.rate).U16(motion.kind).U16(0).I32(motion.pathId);
  // The fields take 136 bytes here, which leaves 52 zeros.
  Zeros(out, kRecordSize - (out.size() - start));
}

// Groups are zero-based indices and 0xFFFF means none: with three compounds, 0 to 2 pass and 3
// throws. Only the object list is checked, not map or decal records.
void CheckGroups(const LevelFields& level) {
  for (const LevelObjectFields& object : level.objects) {
    if (object.compoundGroup != 0xFFFF && object.compoundGroup >= level.compoundCount) {
      throw std::invalid_argument("compound group " + std::to_string(object.compoundGroup) + " of " +
                                  std::to_string(level.compoundCount));
    }
    if (object.motionGroup != 0xFFFF && object.motionGroup >= level.motions.size()) {
      throw std::invalid_argument("motion group " + std::to_string(object.motionGroup) + " of " +
                                  std::to_string(level.motions.size()));
    }
  }
}

}  // namespace

std::vector<uint8_t> LevelBytes(const LevelFields& level) {
  CheckGroups(level);
  ByteWriter out;
  out.Bytes(HeaderBytes(level));
  out.U32(kGridSize).U32(kHeaderKind).F32(level.gridColumns).F32(level.gridRows).U32(0);
  out.F32(level.cellWidth).F32(level.cellHeight).U32(0).U32(0);
  Records(out, level.map, "map records");
  Records(out, level.decals, "decal records");
  Records(out, level.objects, "object records");
  Values(out, level.forms, "forms");
  Values(out, level.triggers, "triggers");
  Values(out, level.third, "values");
  Values(out, level.fourth, "values");
  // Kept in list order, since objects refer to a motion by its index.
  for (const LevelMotionFields& motion : level.motions) Motion(out, motion);
  for (const LevelPrizeFields& prize : level.prizes) {
    out.U32(kPrizeSize).U32(0).I32(prize.templateId).I32(prize.weight);
  }
  return out.bytes();
}

}  // namespace formats
