// One live particle of an emitter: where it is, how it moves, and how its size, opacity,
// acceleration and colour change over its life, either at a constant rate or along the keys
// of the emitter's start tracks. A particle owns no resource; its emitter holds it by value.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"
#include "platform/d3d8/d3d8.h"

class ParticleEmitter;

class ParticleRecord {
 public:
  // The spawn defaults: at the origin, at rest, age and life 0, size 10, alpha 1, every rate
  // and key index 0, alive, no acceleration; the material is zero but for diffuse alpha 1
  // and emissive red, green and blue 1.
  void Init(ParticleEmitter* emitter);
  // Ages and moves the particle by dt particle time units. A particle whose age has reached
  // its life is marked dead and left as it is: false then, true otherwise.
  bool Update(float dt);
  // Draws the particle as one square of the vertex stream the caller has bound, facing the
  // emitter's billboard, scaled by its size, at its position, in its material.
  void Draw(IDirect3DDevice8* device) const;

  void SetAlpha(float alpha);
  void SetColor(const D3DCOLORVALUE& colour);
  bool IsDead() const { return m_dead != 0; }

  CVector4 m_position;
  CVector4 m_velocity;
  CVector4 m_accelerationDirection;
  float m_age;
  float m_life;
  float m_size;
  // With keys on the start-size track: the time spent on the current key instead.
  float m_sizeRate;
  std::int32_t m_sizeKey;
  float m_alpha;
  // With keys on the start-alpha track: the time spent on the current key instead.
  float m_alphaRate;
  std::int32_t m_alphaKey;
  std::int32_t m_dead;
  float m_acceleration;
  // With keys on the start-acceleration track: the time spent on the current key instead.
  float m_accelerationRate;
  std::int32_t m_accelerationKey;
  D3DCOLORVALUE m_colour;
  // Red, green and blue per time unit; the fourth is 1 and unused.
  D3DCOLORVALUE m_colourRate;
  ParticleEmitter* m_pEmitter;
  // Emissive: the particle's colour; diffuse alpha: its alpha.
  D3DMATERIAL8 m_material;
};
