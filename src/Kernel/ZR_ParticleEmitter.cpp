#include "Kernel/ZR_ParticleEmitter.h"

#include <cmath>

#include "Kernel/ZR_ParticleFormat.h"
#include "platform/crt/crt.h"

namespace {

// The float nearest 1/32767.
constexpr float kRandScale = 3.0518509e-05f;
// A random vector is parallel to a sound up vector only by rare chance; only a degenerate
// one (so small that every cross product underflows) would use up these tries.
constexpr int kCrossTries = 64;
// Steps of 0.1 that cover more than a whole turn: enough to leave any angle whose sine is
// below the threshold, while an angle too large for a step to change still ends.
constexpr int kAngleSteps = 64;
constexpr float kMinSine = 0.00001f;

// A change spread over the particle's life. A life that is not above 0 ends at the first
// update, which never applies the rate: 0 instead of a division by zero.
float PerLife(float change, float life) { return life > 0.0f ? change / life : 0.0f; }

// A random component of a probe vector, -50 to 49.
float ProbeComponent() { return static_cast<float>(crt::rand() % 100 - 50); }

}  // namespace

int ParticleTrackOfCode(int code) {
  switch (code) {
    case kParticleSpeed: return kTrackSpeed;
    case kParticleStartSize: return kTrackStartSize;
    case kParticleEndSize: return kTrackEndSize;
    case kParticleStartAlpha: return kTrackStartAlpha;
    case kParticleEndAlpha: return kTrackEndAlpha;
    case kParticleStartAcceleration: return kTrackStartAcceleration;
    case kParticleEndAcceleration: return kTrackEndAcceleration;
    case kParticleSpread: return kTrackSpread;
    case kParticleSpawnArea: return kTrackSpawnArea;
    case kParticleLife: return kTrackLife;
    default: return -1;
  }
}

float ParticleRandomTerm() {
  const int first = crt::rand();
  const int second = crt::rand();
  return static_cast<float>(first - second) * kRandScale;
}

float Lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

ParticleEmitter::ParticleEmitter() {
  m_tracks[kTrackStartSize].base = 10.0f;
  m_tracks[kTrackStartAlpha].base = 1.0f;
  m_tracks[kTrackLife].base = 100.0f;
  m_tracks[kTrackSpeed].base = 1.0f;
  m_tracks[kTrackEmissionRate].base = 1.0f;
}

bool ParticleEmitter::Tick(bool emit, float dt) {
  if (emit && m_emissionEnabled) {
    const int count = EmissionCount(dt);
    for (int i = 0; i < count; ++i) Spawn();
  }
  if (m_particles.empty()) return false;
  for (auto particle = m_particles.begin(); particle != m_particles.end();) {
    if (particle->IsDead()) {
      particle = m_particles.erase(particle);
      continue;
    }
    particle->Update(dt);
    ++particle;
  }
  return true;
}

int ParticleEmitter::EmissionCount(float dt) {
  const ParticleTrack& rate = m_tracks[kTrackEmissionRate];
  float n = ParticleRandomTerm() * rate.range + dt * rate.base + m_carry;
  // Below zero (a wide range about a small base) or not a number: none, and nothing carried.
  if (!(n >= 0.0f)) n = 0.0f;
  if (n > kMaxSpawnsPerTick) n = kMaxSpawnsPerTick;
  const int count = static_cast<int>(n);
  m_carry = n - static_cast<float>(count);
  return count;
}

// The random draws follow one another in this order; a curve on a track suppresses the
// draws that would set what the curve drives.
void ParticleEmitter::Spawn() {
  ParticleRecord& particle = m_particles.emplace_back();
  particle.Init(this);
  particle.m_life = RandomValue(kTrackLife);
  SpawnPosition(particle);
  if (!HasCurve(kTrackStartAlpha) && !HasCurve(kTrackEndAlpha)) InitAlpha(particle);
  if (!HasCurve(kTrackStartSize) && !HasCurve(kTrackEndSize)) InitSize(particle);
  if (!HasCurve(kTrackSpread)) ComputeDirection();
  if (!HasCurve(kTrackSpeed)) particle.m_velocity = m_direction * RandomValue(kTrackSpeed);
  particle.SetColor(m_startColour);
  // Alpha is not interpolated: it follows its own track.
  particle.m_colourRate = {PerLife(m_endColour.r - m_startColour.r, particle.m_life),
                           PerLife(m_endColour.g - m_startColour.g, particle.m_life),
                           PerLife(m_endColour.b - m_startColour.b, particle.m_life), 1.0f};
  if (!HasCurve(kTrackStartAcceleration) && !HasCurve(kTrackEndAcceleration)) InitAcceleration(particle);
  particle.m_accelerationDirection = m_accelerationDirection;
}

// Within half the spawn area's base of the position: on all three axes for a spatial
// emitter, on x and z for a planar one.
void ParticleEmitter::SpawnPosition(ParticleRecord& particle) const {
  const float half = m_tracks[kTrackSpawnArea].base * 0.5f;
  const float x = ParticleRandomTerm() * half + m_position.x;
  if (!m_spatial) {
    const float z = ParticleRandomTerm() * half + m_position.z;
    particle.m_position = {x, m_position.y, z, 0.0f};
    return;
  }
  const float y = ParticleRandomTerm() * half + m_position.y;
  const float z = ParticleRandomTerm() * half + m_position.z;
  particle.m_position = {x, y, z, 0.0f};
}

void ParticleEmitter::InitAlpha(ParticleRecord& particle) const {
  const float start = RandomValue(kTrackStartAlpha);
  particle.SetAlpha(start);
  const float end = RandomValue(kTrackEndAlpha);
  particle.m_alphaRate = PerLife(end - start, particle.m_life);
}

// The end size takes the whole range, not a random share of it.
void ParticleEmitter::InitSize(ParticleRecord& particle) const {
  particle.m_size = RandomValue(kTrackStartSize);
  const ParticleTrack& end = m_tracks[kTrackEndSize];
  particle.m_sizeRate = PerLife(end.base + end.range - particle.m_size, particle.m_life);
}

void ParticleEmitter::InitAcceleration(ParticleRecord& particle) const {
  particle.m_acceleration = RandomValue(kTrackStartAcceleration);
  const float end = RandomValue(kTrackEndAcceleration);
  particle.m_accelerationRate = PerLife(end - particle.m_acceleration, particle.m_life);
}

// An angle from 0 to the spread's base: in the x-y plane for a planar emitter, else the
// opening of a cone about the up vector.
void ParticleEmitter::ComputeDirection() {
  const float theta = static_cast<float>(crt::rand()) * kRandScale * m_tracks[kTrackSpread].base;
  if (!m_spatial) {
    m_direction = {std::cos(theta), std::sin(theta), 0.0f, 0.0f};
    return;
  }
  m_direction = SpatialDirection(theta);
}

// a is a random vector perpendicular to the up vector u, b the unit vector perpendicular to
// both; the direction leans from u toward b by the angle, and turns back past a right angle.
CVector4 ParticleEmitter::SpatialDirection(float theta) const {
  const CVector4 u{m_upVector.x, m_upVector.y, m_upVector.z, 0.0f};
  CVector4 a{0.0f, 0.0f, 0.0f, 0.0f};
  for (int attempt = 0; attempt < kCrossTries; ++attempt) {
    const float qx = ProbeComponent();
    const float qy = ProbeComponent();
    const float qz = ProbeComponent();
    a = u.Cross({qx, qy, qz, 0.0f});
    if (a.Length() != 0.0f) break;
  }
  float c = std::cos(theta);
  float s = std::sin(theta);
  for (int step = 0; s < kMinSine && step < kAngleSteps; ++step) {
    theta += 0.1f;
    c = std::cos(theta);
    s = std::sin(theta);
  }
  CVector4 b = a.Cross(u);
  b.Normalize();
  CVector4 d = u + b * std::fabs(s / c);
  if (c < 0.0f) d = -d;
  d.Normalize();
  return d;
}

void ParticleEmitter::Draw(IDirect3DDevice8* device) const {
  device->SetTexture(0, m_pTexture);
  for (const ParticleRecord& particle : m_particles) particle.Draw(device);
}

void ParticleEmitter::SetTrack(ParticleTrackIndex index, float base, float range) {
  m_tracks[index].base = base;
  m_tracks[index].range = range;
}

float ParticleEmitter::TrackValue(ParticleTrackIndex index, bool range) const {
  return range ? m_tracks[index].range : m_tracks[index].base;
}

float ParticleEmitter::RandomValue(ParticleTrackIndex index) const {
  const ParticleTrack& track = m_tracks[index];
  return ParticleRandomTerm() * track.range + track.base;
}

ParticleTrack& ParticleEmitter::TrackByType(int code) {
  const int index = ParticleTrackOfCode(code);
  return m_tracks[index < 0 ? kTrackSpeed : index];
}

ParticleTrack& ParticleEmitter::SetTrackCurve(int code, std::int32_t curve) {
  const int index = ParticleTrackOfCode(code);
  if (index < 0) return m_tracks[kTrackSpeed];
  m_tracks[index].curve = curve;
  return m_tracks[index];
}

std::int32_t ParticleEmitter::GetTrackCurve(int code) {
  const int index = ParticleTrackOfCode(code);
  return index < 0 ? -1 : m_tracks[index].curve;
}

void ParticleEmitter::SetForce(float x, float y, float z, float scale) {
  m_force = {x, y, z, 0.0f};
  m_forceScale = scale * 0.1f;
}
