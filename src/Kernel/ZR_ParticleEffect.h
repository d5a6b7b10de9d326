// A particle effect file (".pts") as read: its curves and its emitters' descriptions, and
// how a description configures a particle emitter. The file holds a byte count of curves
// and of emitters, the curves (name, reserved word, key count, keys of time and value) and
// the emitters (name, reserved word, spatial flag, start and end colours in ARGB, a
// reserved byte, an entry count, a texture ID, acceleration direction and up vector, then
// the entries: parameter code, base, range, and when the curve flag is set the curve's name
// and the values the curve runs between).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/ZR_ParticleEmitter.h"
#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_Sprite.h"

class CZR_ResourceServer;

struct ParticleCurve {
  std::string name;
  std::uint32_t reserved = 0;
  // Times are fractions of a particle's life, values fractions between an entry's values.
  std::vector<ParticleKey> keys;
};

struct EmitterEntry {
  std::uint8_t type = 0;
  float base = 0.0f;
  float range = 0.0f;
  std::uint32_t curveFlag = 0;
  // Read only when the curve flag is set.
  std::string curveName;
  float valueAt1 = 0.0f;
  float valueAt0 = 0.0f;
};

struct EmitterDesc {
  std::string name;
  std::uint32_t reserved = 0;
  std::uint32_t spatial = 0;
  std::uint32_t startColour = 0;
  std::uint32_t endColour = 0;
  std::uint8_t reservedByte = 0;
  std::uint8_t entryCount = 0;
  ResourceID textureId = kNoResource;
  float accelerationDirection[3] = {0.0f, 0.0f, 0.0f};
  float upVector[3] = {0.0f, 0.0f, 0.0f};
  std::vector<EmitterEntry> entries;
  // Holds the emitter's texture; null when the description names none.
  std::unique_ptr<CZR_Sprite> textureSprite;
};

struct ParticleEffectData {
  std::uint8_t curveCount = 0;
  std::uint8_t emitterCount = 0;
  std::vector<ParticleCurve> curves;
  std::vector<EmitterDesc> emitters;
};

// Reads the effect from the resource server's block stream, opened on the resource. A short
// read, a curve of more than 65535 keys or more keys than the resource holds, and a record
// that runs past the resource's end are fatal.
ParticleEffectData ReadParticleEffect(CZR_ResourceServer& resources);

// Gives a new emitter the effect's defaults, then the description's values, entries and
// curves. Key times are scaled by the life base the emitter has when each entry applies.
void ConfigureEmitter(ParticleEmitter& emitter, const EmitterDesc& desc, const std::vector<ParticleCurve>& curves);

// Binds the description's texture through the graph server into a sprite the description
// keeps, and gives the emitter its first frame. An ID that names no texture leaves the
// emitter without one.
void BindEmitterTexture(ParticleEmitter& emitter, EmitterDesc& desc, CZR_ResourceServer& resources);
