/*
 * Writes a particle effect as one run of bytes: both counts, the curves with their keys, then the
 * emitters with their entries. Each helper appends its record to the shared ByteWriter, so the
 * order of the calls is the file format. A limit that is broken throws midway, and the partial
 * bytes are dropped with the writer.
 */
#include "ParticleWriter.h"

#include <stdexcept>

#include "ByteWriter.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_ParticleFormat.h"

namespace formats {
namespace {

uint8_t ByteCount(size_t count, const std::string& what) {
  if (count > 0xFF) throw std::invalid_argument("more than 255 " + what);
  return static_cast<uint8_t>(count);
}

ByteWriter& Name(ByteWriter& out, const std::string& name) {
  if (name.find('\0') != std::string::npos) throw std::invalid_argument("a NUL byte in the name " + name);
  // A name of exactly the buffer's size is refused too, as its ending NUL needs a place.
  if (name.size() >= CZR_BinaryServer::kStringBuffer) throw std::invalid_argument("a name longer than the kernel reads");
  return out.String(name);
}

ByteWriter& Floats(ByteWriter& out, const float (&values)[3]) { return out.F32(values[0]).F32(values[1]).F32(values[2]); }

void Curve(ByteWriter& out, const ParticleCurveFields& curve) {
  // Checked first, so that the cast to 32 bits below loses nothing.
  if (curve.keys.size() > kParticleCurveMaxKeys) throw std::invalid_argument("more than 65535 keys in curve " + curve.name);
  Name(out, curve.name).U32(curve.reserved).U32(static_cast<uint32_t>(curve.keys.size()));
  for (const ParticleKeyFields& key : curve.keys) out.F32(key.time).F32(key.value);
}

void Entry(ByteWriter& out, const ParticleEntryFields& entry) {
  // The last word is 1 when a curve's name and two values follow, and 0 when the entry ends here.
  out.U8(entry.code).F32(entry.base).F32(entry.range).U32(entry.curve ? 1 : 0);
  if (entry.curve) Name(out, entry.curve->name).F32(entry.curve->valueAt1).F32(entry.curve->valueAt0);
}

void Emitter(ByteWriter& out, const ParticleEmitterFields& emitter) {
  Name(out, emitter.name).U32(emitter.reserved).U32(emitter.spatial);
  out.U32(emitter.startColour).U32(emitter.endColour).U8(emitter.reservedByte);
  // The entry count stands ahead of the texture and the two vectors, not right before the entries
  // it counts.
  out.U8(ByteCount(emitter.entries.size(), "entries in emitter " + emitter.name)).I32(emitter.textureId);
  Floats(out, emitter.accelerationDirection);
  Floats(out, emitter.upVector);
  for (const ParticleEntryFields& entry : emitter.entries) Entry(out, entry);
}

}  // namespace

std::vector<uint8_t> ParticleEffectBytes(const ParticleEffectFields& effect) {
  ByteWriter out;
  out.U8(ByteCount(effect.curves.size(), "curves")).U8(ByteCount(effect.emitters.size(), "emitters"));
  for (const ParticleCurveFields& curve : effect.curves) Curve(out, curve);
  for (const ParticleEmitterFields& emitter : effect.emitters) Emitter(out, emitter);
  return out.bytes();
}

}  // namespace formats
