#include "Kernel/ZR_ParticleRecord.h"

#include <bit>
#include <vector>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_ParticleEmitter.h"

namespace {

// Moves a value along the keys: `time` is the time spent on key `index`. Past the last pair
// of keys the value keeps what it has, so a curve of one key leaves the spawn value.
void KeyedStep(const std::vector<ParticleKey>& keys, float dt, float& value, std::int32_t& index, float& time) {
  const std::size_t count = keys.size();
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= count) return;
  time += dt;
  float span = keys[index + 1].time - keys[index].time;
  if (span <= 0.0f) span = 1.0f;
  float f = time / span;
  if (f > 1.0f) {
    f = f < 2.0f ? f - 1.0f : 0.0f;
    ++index;
    time = 0.0f;
  }
  if (static_cast<std::size_t>(index) + 1 < count) value = Lerp(keys[index].value, keys[index + 1].value, f);
}

// The value moves along the track's keys when it has any, else at its own rate.
void Advance(const ParticleTrack& track, float dt, float& value, std::int32_t& index, float& rateOrTime) {
  if (!track.keys.empty()) {
    KeyedStep(track.keys, dt, value, index, rateOrTime);
  } else {
    value += dt * rateOrTime;
  }
}

}  // namespace

void ParticleRecord::Init(ParticleEmitter* emitter) {
  m_position = {0.0f, 0.0f, 0.0f, 0.0f};
  m_velocity = {0.0f, 0.0f, 0.0f, 0.0f};
  m_accelerationDirection = {0.0f, 0.0f, 0.0f, 0.0f};
  m_age = 0.0f;
  m_life = 0.0f;
  m_size = 10.0f;
  m_sizeRate = 0.0f;
  m_sizeKey = 0;
  m_alpha = 1.0f;
  m_alphaRate = 0.0f;
  m_alphaKey = 0;
  m_dead = 0;
  m_acceleration = 0.0f;
  m_accelerationRate = 0.0f;
  m_accelerationKey = 0;
  m_colour = {0.0f, 0.0f, 0.0f, 0.0f};
  m_colourRate = {0.0f, 0.0f, 0.0f, 1.0f};
  m_pEmitter = emitter;
  m_material = {};
  m_material.Diffuse.a = 1.0f;
  m_material.Emissive = {1.0f, 1.0f, 1.0f, 0.0f};
}

bool ParticleRecord::Update(float dt) {
  if (m_age >= m_life) {
    m_dead = 1;
    return false;
  }
  m_age += dt;
  const ParticleEmitter& emitter = *m_pEmitter;
  Advance(emitter.Track(kTrackStartSize), dt, m_size, m_sizeKey, m_sizeRate);
  m_position += m_velocity * dt;
  // The acceleration as it was before this update.
  m_velocity += (emitter.m_force * emitter.m_forceScale + m_accelerationDirection * m_acceleration) * dt;
  Advance(emitter.Track(kTrackStartAcceleration), dt, m_acceleration, m_accelerationKey, m_accelerationRate);
  Advance(emitter.Track(kTrackStartAlpha), dt, m_alpha, m_alphaKey, m_alphaRate);
  m_colour.r += dt * m_colourRate.r;
  m_colour.g += dt * m_colourRate.g;
  m_colour.b += dt * m_colourRate.b;
  m_material.Emissive = m_colour;
  m_material.Diffuse.a = m_alpha;
  return true;
}

void ParticleRecord::Draw(IDirect3DDevice8* device) const {
  CMatrix4 world = m_pEmitter->m_billboard;
  for (int r = 0; r < 2; ++r) {
    CVector4& row = world.Row(r);
    row.Set3(row.x * m_size, row.y * m_size, row.z * m_size);
  }
  world.Row(3).Set3(m_position.x, m_position.y, m_position.z);
  const D3DMATRIX transform = std::bit_cast<D3DMATRIX>(world);
  device->SetTransform(D3DTS_WORLD, &transform);
  device->SetMaterial(&m_material);
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

void ParticleRecord::SetAlpha(float alpha) {
  m_alpha = alpha;
  m_material.Diffuse.a = alpha;
}

void ParticleRecord::SetColor(const D3DCOLORVALUE& colour) {
  m_colour = colour;
  m_material.Emissive = colour;
}
