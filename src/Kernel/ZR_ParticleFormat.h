// What a particle effect (".pts") stores, shared by the effect reader and its writer: the
// parameter codes of an emitter's entries and the limits of the file.
#pragma once

#include <cstdint>

// The parameter an emitter entry sets. Spread is stored in degrees.
enum ParticleParameterCode : std::uint8_t {
  kParticleSpeed = 1,
  kParticleEmissionRate = 2,
  kParticleStartSize = 3,
  kParticleEndSize = 4,
  kParticleStartAlpha = 5,
  kParticleEndAlpha = 6,
  kParticleStartAcceleration = 7,
  kParticleEndAcceleration = 8,
  kParticleSpread = 9,
  kParticleSpawnArea = 10,
  kParticleLife = 11,
};

inline constexpr std::uint32_t kParticleCurveMaxKeys = 65535;
inline constexpr float kParticleDegreesToRadians = 0.017453292f;
