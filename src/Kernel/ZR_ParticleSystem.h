// One running particle effect: the emitters of a ".pts" resource, the unit quad all its
// particles are drawn with, a tick of every emitter each frame and a camera-facing,
// additively blended draw. The particle-system server makes and deletes systems; a scene
// layer's list updates and draws them. An effect that is missing, empty or not in the
// archive gives a system without emitters, which draws nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_ParticleEffect.h"
#include "Kernel/ZR_ParticleEmitter.h"
#include "Kernel/ZR_ResourceID.h"
#include "platform/d3dx8/d3dx8.h"

class CZR_GameMainFrame;

class CZR_ParticleSystem {
 public:
  // Particle time units per millisecond of frame time; "SFX_SpeedBall.pts" runs five times
  // as fast.
  static constexpr float kTimeScale = 0.01f;
  static constexpr float kSpeedBallTimeScale = 0.05f;

  // Makes the unit quad on the frame's device (none without a device), keeps the frame and
  // the effect ID and loads the effect.
  CZR_ParticleSystem(CZR_GameMainFrame* frame, ResourceID effectId);
  // Releases the system.
  virtual ~CZR_ParticleSystem();
  CZR_ParticleSystem(const CZR_ParticleSystem&) = delete;
  CZR_ParticleSystem& operator=(const CZR_ParticleSystem&) = delete;

  // Reads the effect into emitters, in place of what the system held. Only an archive in
  // use is read; -1, an empty resource or loose files leave the system without emitters.
  void Load();
  // Ticks every emitter, emitting, by the frame time in particle time units.
  void Update(float ms);
  // Draws every emitter's particles facing the frame's camera, blended additively and tested
  // against depth without writing it; depth writing is left off and blending switched off.
  void Render();

  void SetPosition(float x, float y, float z);
  // Every emitter's up vector, as given (not normalised); (0, 0, 0) becomes (0, 1, 0).
  void SetUpVector(float x, float y, float z);
  void EnableEmission(bool enabled);
  // Every emitter's start- and end-size bases, both ranges 0.
  void SetStartValues(float startSize, float endSize);
  // Deletes the texture sprites, the unit quad, the emitters with their particles, the curves
  // and the descriptions. The system is then empty; releasing it again does nothing.
  void Release();

  // The camera-facing matrix of an eye looking at a target, its vertical kept upright: the
  // rows are the unit x, y and z of the view, the translation row (0, 0, 0, 1).
  static CMatrix4 Billboard(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);

  std::deque<ParticleEmitter>& Emitters() { return m_emitters; }
  const std::vector<EmitterDesc>& Descriptions() const { return m_descriptions; }
  const std::vector<ParticleCurve>& Curves() const { return m_curves; }
  IDirect3DVertexBuffer8* UnitQuad() const { return m_pUnitQuad; }
  // The curve and emitter counts of the file.
  std::uint8_t CurveCount() const { return m_curveCount; }
  std::uint8_t EmitterCount() const { return m_emitterCount; }
  float TimeScale() const { return m_timeScale; }

  // The scene layer whose list holds the system (a scene-layer name's ID), -1 for none; set
  // by the server.
  ResourceID m_sceneLayerId = kNoResource;
  ResourceID m_effectId;

 private:
  void CreateUnitQuad();
  bool CanRead() const;

  CZR_GameMainFrame* m_pFrame;
  std::uint8_t m_curveCount = 0;
  std::uint8_t m_emitterCount = 0;
  std::vector<EmitterDesc> m_descriptions;
  std::vector<ParticleCurve> m_curves;
  // One per description, in the same order; particles point to their emitter, so emitters
  // never move.
  std::deque<ParticleEmitter> m_emitters;
  IDirect3DVertexBuffer8* m_pUnitQuad = nullptr;
  float m_timeScale = kTimeScale;
};
