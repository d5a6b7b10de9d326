// A particle emitter: spawns particles at a rate with random spreads, then moves, ages and
// retires them. Its parameters are tracks, each a base with a random range and optionally
// the keys of a curve. Time is in particle time units (the particle system converts the
// frame time); every rate is per unit. Every random draw goes through crt::rand.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_ParticleRecord.h"
#include "Kernel/ZR_Vector4.h"
#include "platform/d3d8/d3d8.h"

struct ParticleKey {
  float time;
  float value;
};

struct ParticleTrack {
  float base = 0.0f;
  // The width of the random spread around the base.
  float range = 0.0f;
  // The curve of the effect the keys came from, -1 for none.
  std::int32_t curve = -1;
  std::vector<ParticleKey> keys;
};

// The tracks in the emitter's order; the file's codes map onto them (TrackByType).
enum ParticleTrackIndex : int {
  kTrackStartSize,
  kTrackEndSize,
  kTrackStartAlpha,
  kTrackEndAlpha,
  kTrackLife,
  kTrackSpeed,
  kTrackEmissionRate,
  kTrackSpread,  // radians
  kTrackStartAcceleration,
  kTrackEndAcceleration,
  kTrackSpawnArea,
  kTrackCount
};

// The track a file code's curve drives: -1 for code 2 (the emission rate takes no curve)
// and for codes outside 1 to 11.
int ParticleTrackOfCode(int code);
// A random term: (rand() - rand()) times the float nearest 1/32767, from -1 to 1.
float ParticleRandomTerm();
// (1 - t) a + t b.
float Lerp(float a, float b, float t);

class ParticleEmitter {
 public:
  // Most spawns a tick makes: a rate read from a file could otherwise ask for billions.
  static constexpr float kMaxSpawnsPerTick = 1000.0f;

  // Start size 10, start alpha 1, life 100, speed 1, emission rate 1, every other track 0;
  // at the origin, facing along the identity billboard, accelerating along -y with up +y,
  // emitting, spatial, direction +y, white at start and end, no force, force scale 1.
  ParticleEmitter();
  // Its particles point to it: it stays where it was made.
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  // Spawns (when emit and the emission switch are both set), then walks the particles once:
  // dead ones are removed, every other one is updated, new ones included. False when no
  // particle is left after spawning, else true.
  bool Tick(bool emit, float dt);
  // Sets stage 0 to the texture and draws every particle in order.
  void Draw(IDirect3DDevice8* device) const;

  ParticleTrack& Track(ParticleTrackIndex index) { return m_tracks[index]; }
  const ParticleTrack& Track(ParticleTrackIndex index) const { return m_tracks[index]; }
  void SetTrack(ParticleTrackIndex index, float base, float range);
  // The track's base, or its range when range is set.
  float TrackValue(ParticleTrackIndex index, bool range) const;
  // A value drawn from the track: a random term times its range, plus its base.
  float RandomValue(ParticleTrackIndex index) const;

  // The track of a file code (1 to 11). Code 2 and codes outside 1 to 11 give the speed
  // track; SetTrackCurve then sets no curve index and GetTrackCurve answers -1.
  ParticleTrack& TrackByType(int code);
  ParticleTrack& SetTrackCurve(int code, std::int32_t curve);
  std::int32_t GetTrackCurve(int code);

  // force = (x, y, z), force scale = scale times 0.1.
  void SetForce(float x, float y, float z, float scale);
  void SetForceScale(float scale) { m_forceScale = scale * 0.1f; }
  // No particle left and emission off.
  bool IsFinished() const { return m_particles.empty() && !m_emissionEnabled; }
  void ClearParticles() { m_particles.clear(); }
  std::size_t ParticleCount() const { return m_particles.size(); }

  ParticleTrack m_tracks[kTrackCount];
  // The particles' texture, not owned; null for none.
  IDirect3DTexture8* m_pTexture = nullptr;
  CVector4 m_position{0.0f, 0.0f, 0.0f, 0.0f};
  // Set to the camera-facing matrix before each draw.
  CMatrix4 m_billboard = CMatrix4::Identity();
  // Kept from the effect file; nothing reads it.
  std::uint32_t m_reserved = 0;
  CVector4 m_accelerationDirection{0.0f, -1.0f, 0.0f, 0.0f};
  CVector4 m_upVector{0.0f, 1.0f, 0.0f, 0.0f};
  std::int32_t m_emissionEnabled = 1;
  // 0: particles leave in the x-y plane; otherwise in a cone about the up vector.
  std::int32_t m_spatial = 1;
  // The direction last computed, which new particles follow while the spread has a curve.
  CVector4 m_direction{0.0f, 1.0f, 0.0f, 0.0f};
  // Nothing reads it.
  float m_spareAngle = 0.0f;
  std::list<ParticleRecord> m_particles;
  // The fraction of a particle carried to the next tick.
  float m_carry = 0.0f;
  D3DCOLORVALUE m_startColour{1.0f, 1.0f, 1.0f, 1.0f};
  D3DCOLORVALUE m_endColour{1.0f, 1.0f, 1.0f, 1.0f};
  // A constant acceleration of every particle, times the force scale.
  CVector4 m_force{0.0f, 0.0f, 0.0f, 0.0f};
  float m_forceScale = 1.0f;

 private:
  // How many particles this tick emits, keeping the fraction for the next.
  int EmissionCount(float dt);
  void Spawn();
  void SpawnPosition(ParticleRecord& particle) const;
  void InitAlpha(ParticleRecord& particle) const;
  void InitSize(ParticleRecord& particle) const;
  void ComputeDirection();
  CVector4 SpatialDirection(float theta) const;
  void InitAcceleration(ParticleRecord& particle) const;
  bool HasCurve(ParticleTrackIndex index) const { return m_tracks[index].curve != -1; }
};
