/*
 * Serialises an object template as a fixed header followed by its record lists. TemplateBytes
 * calls Header first, which writes the list counts and throws if one does not fit, then the record
 * writers. The lists carry no markers of their own, so their order and the header's counts are
 * what tells them apart. Each block's size is a literal that must match the fields written after
 * it.
 */
#include "TemplateWriter.h"

#include <stdexcept>

#include "ByteWriter.h"

namespace formats {
namespace {

constexpr uint32_t kHeaderKind = 10;
constexpr uint32_t kStateKind = 11;
// The kernel takes the kinds of the other records as they come.
constexpr uint32_t kRecordKind = 0;

uint16_t Count(size_t count, const char* what) {
  if (count > 0xFFFF) throw std::invalid_argument(std::string("too many ") + what + " in a template");
  return static_cast<uint16_t>(count);
}

ByteWriter& Floats(ByteWriter& out, const float (&values)[3]) { return out.F32(values[0]).F32(values[1]).F32(values[2]); }

void Header(ByteWriter& out, const TemplateFields& t) {
  // The size includes its own four bytes, as in the other blocks here. A field added or removed
  // below must change the 108.
  out.U32(108).U32(kHeaderKind);
  out.I32(t.automatId).I32(t.layerId).I32(t.materialId).I32(-1).I32(t.extraMeshId).I32(t.bodyShape);
  Floats(out, t.scale);
  Floats(out, t.pivot);
  Floats(out, t.footprintCentre);
  Floats(out, t.boxSize);
  out.U32(0).I32(t.renderKind).U16(0);
  // The counts stand in another order than the lists: weapons come before the first spawn records
  // here, but after them in TemplateBytes.
  out.U16(Count(t.weapons.size(), "weapons")).U16(Count(t.spawnA.size(), "spawn records"));
  out.U16(Count(t.children.size(), "children")).U16(Count(t.spawnB.size(), "spawn records")).U16(0);
  out.U32(t.flags).U16(Count(t.states.size(), "states")).U16(0);
}

void State(ByteWriter& out, const TemplateStateFields& s) {
  // The number precedes the block and is not part of its 28 bytes.
  out.U16(s.number);
  out.U32(28).U32(kStateKind).I32(s.textureId).I32(s.meshId).I32(s.frameCount).F32(s.animationSpeed).U32(s.flags);
}

void Spawn(ByteWriter& out, const SpawnFields& s) {
  // The zero bytes after the flags are padding within the 80: they bring the flag groups to even
  // lengths, so that the interval starts at offset 50 and the value at 56.
  out.U32(80).U32(kRecordKind).I32(s.templateId);
  Floats(out, s.offset).F32(s.positionSpread).U8(s.randomPosition).U8(0).U16(0);
  Floats(out, s.angles).F32(s.angleSpread).U8(s.randomAngles).U8(0);
  out.U16(s.interval).U16(s.intervalSpread).U8(s.randomInterval).U8(0);
  out.I32(s.value).I32(s.valueSpread).U8(s.randomValue).U8(0).U16(0);
  out.I32(s.count).I32(s.countSpread).U8(s.randomCount).U8(s.attach).U16(0);
}

void Placed(ByteWriter& out, const PlacedFields& p) {
  out.U32(36).U32(kRecordKind);
  Floats(out, p.position);
  Floats(out, p.angles).I32(p.id);
}

}  // namespace

std::vector<uint8_t> TemplateBytes(const TemplateFields& fields) {
  ByteWriter out;
  Header(out, fields);
  for (const TemplateStateFields& state : fields.states) State(out, state);
  for (const SpawnFields& spawn : fields.spawnA) Spawn(out, spawn);
  for (const PlacedFields& weapon : fields.weapons) Placed(out, weapon);
  for (const PlacedFields& child : fields.children) Placed(out, child);
  for (const SpawnFields& spawn : fields.spawnB) Spawn(out, spawn);
  return out.bytes();
}

}  // namespace formats
