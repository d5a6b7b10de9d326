// Particle effects (".pts"): the curve and emitter counts as bytes, the curves, then the
// emitters with their entries, as the kernel's effect reader takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct ParticleKeyFields {
  float time = 0;   // a fraction of the particle's life
  float value = 0;  // a fraction between the entry's two values
};

struct ParticleCurveFields {
  std::string name;
  uint32_t reserved = 0;
  std::vector<ParticleKeyFields> keys;
};

// The curve an entry names and the values it runs between.
struct ParticleEntryCurve {
  std::string name;
  float valueAt1 = 1;
  float valueAt0 = 0;
};

struct ParticleEntryFields {
  uint8_t code = 0;  // ParticleParameterCode; spread in degrees
  float base = 0;
  float range = 0;
  std::optional<ParticleEntryCurve> curve;
};

struct ParticleEmitterFields {
  std::string name;
  uint32_t reserved = 0;
  uint32_t spatial = 1;
  uint32_t startColour = 0xFFFFFFFF;  // ARGB
  uint32_t endColour = 0xFFFFFFFF;
  uint8_t reservedByte = 0;
  int32_t textureId = -1;
  float accelerationDirection[3] = {0, -1, 0};
  float upVector[3] = {0, 1, 0};
  std::vector<ParticleEntryFields> entries;
};

struct ParticleEffectFields {
  std::vector<ParticleCurveFields> curves;
  std::vector<ParticleEmitterFields> emitters;
};

// The ".pts" bytes. Throws std::invalid_argument where the kernel could not read back what
// was meant: more than 255 curves, emitters or entries of an emitter, more than 65535 keys
// in a curve, or a name with a NUL byte or longer than the kernel's 4095 characters.
std::vector<uint8_t> ParticleEffectBytes(const ParticleEffectFields& effect);

}  // namespace formats
