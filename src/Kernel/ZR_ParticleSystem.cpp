/*
 * Loads a particle effect into emitters, advances them and draws them all with one shared square.
 * Construction makes the square first, then picks the time scale, then loads; Release undoes all
 * of it and leaves the system empty. Descriptions and emitters run in parallel, so an index means
 * the same emitter in both. A missing frame, device or resource server is tested for wherever it
 * is needed, and the step that needs it is then skipped.
 */
#include "Kernel/ZR_ParticleSystem.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

constexpr char kSpeedBallEffect[] = "SFX_SpeedBall.pts";
// Has to match the field order of UnitQuadVertex: three position floats, then one pair of texture
// coordinates.
constexpr DWORD kUnitQuadFormat = D3DFVF_XYZ | D3DFVF_TEX1;

struct UnitQuadVertex {
  float x, y, z;
  float u, v;
};
// Five floats of 4 bytes; padding would put the stream's stride out of step with the vertex
// format.
static_assert(sizeof(UnitQuadVertex) == 20);

// A triangle fan of side 0.4: a particle of size s is a square of side 0.4 s.
constexpr UnitQuadVertex kUnitQuad[4] = {
    {-0.2f, 0.2f, 0.0f, 0.0f, 0.0f},
    {-0.2f, -0.2f, 0.0f, 0.0f, 1.0f},
    {0.2f, -0.2f, 0.0f, 1.0f, 1.0f},
    {0.2f, 0.2f, 0.0f, 1.0f, 0.0f},
};

bool IsSpeedBall(const CZR_GameMainFrame* frame, ResourceID effectId) {
  if (effectId == kNoResource || !frame || !frame->m_pNameServer) return false;
  return effectId == frame->m_pNameServer->IdByName(kSpeedBallEffect);
}

// Texture times diffuse in colour and alpha, linear filtering, source alpha added onto the
// target, depth tested but not written.
void SetParticleStates(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Without depth writes, a near particle cannot cut away one behind it that is drawn later.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  // A colour of 0.8 at alpha 0.5 adds 0.4 to the target. Sums do not depend on draw order, so the
  // particles need no sorting.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

}  // namespace

CZR_ParticleSystem::CZR_ParticleSystem(CZR_GameMainFrame* frame, ResourceID effectId)
    : m_effectId(effectId), m_pFrame(frame) {
  CreateUnitQuad();
  m_timeScale = IsSpeedBall(frame, effectId) ? kSpeedBallTimeScale : kTimeScale;
  // C++ does not run the destructor of an object whose constructor throws, so the release is made
  // here before the exception goes on.
  try {
    Load();
  } catch (...) {
    // A fatal read leaves no half-made system holding the quad.
    Release();
    throw;
  }
}

CZR_ParticleSystem::~CZR_ParticleSystem() { Release(); }

void CZR_ParticleSystem::CreateUnitQuad() {
  IDirect3DDevice8* device = m_pFrame ? m_pFrame->m_pDevice : nullptr;
  if (!device) return;
  if (FAILED(device->CreateVertexBuffer(sizeof kUnitQuad, 0, kUnitQuadFormat, D3DPOOL_SYSTEMMEM, &m_pUnitQuad))) {
    // Render and Release read a null pointer as having no quad.
    m_pUnitQuad = nullptr;
    return;
  }
  BYTE* data = nullptr;
  if (SUCCEEDED(m_pUnitQuad->Lock(0, sizeof kUnitQuad, &data, 0))) {
    std::memcpy(data, kUnitQuad, sizeof kUnitQuad);
    m_pUnitQuad->Unlock();
  }
}

bool CZR_ParticleSystem::CanRead() const {
  if (m_effectId == kNoResource || !m_pFrame || !m_pFrame->m_pResourceServer) return false;
  const CZR_IOManager* io = m_pFrame->m_pResourceServer->IOManager();
  return io && io->IsArchiveMode() && io->GetFileSize(m_effectId) != 0;
}

void CZR_ParticleSystem::Load() {
  // The old contents go before the checks, so an effect that cannot be read leaves the system
  // empty instead of still showing the former one.
  m_curveCount = 0;
  m_emitterCount = 0;
  m_emitters.clear();
  m_descriptions.clear();
  m_curves.clear();
  if (!CanRead()) return;
  CZR_ResourceServer& resources = *m_pFrame->m_pResourceServer;
  if (!resources.OpenStream(m_effectId)) return;
  ParticleEffectData effect = ReadParticleEffect(resources);
  resources.CloseReadFile();
  m_curveCount = effect.curveCount;
  m_emitterCount = effect.emitterCount;
  // Both lists are moved into the members before any emitter is configured, so what
  // ConfigureEmitter is handed outlives the local effect.
  m_curves = std::move(effect.curves);
  m_descriptions = std::move(effect.emitters);
  for (const EmitterDesc& desc : m_descriptions) ConfigureEmitter(m_emitters.emplace_back(), desc, m_curves);
  // Binding moves the shared archive stream: only once the whole effect is read.
  for (std::size_t i = 0; i < m_descriptions.size(); ++i) {
    BindEmitterTexture(m_emitters[i], m_descriptions[i], resources);
  }
}

void CZR_ParticleSystem::Update(float ms) {
  // A 20 ms frame gives 0.2 time units at the normal scale and 1.0 at the speed ball's.
  const float dt = ms * m_timeScale;
  for (ParticleEmitter& emitter : m_emitters) emitter.Tick(true, dt);
}

CMatrix4 CZR_ParticleSystem::Billboard(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  // The z axis points from the target back to the eye. With the eye at (0, 0, 10) and the target
  // at the origin, z is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0), so the matrix is the
  // identity.
  CVector4 z{eye.x - target.x, eye.y - target.y, eye.z - target.z, 0.0f};
  z.Normalize();
  CVector4 x = CVector4{0.0f, 1.0f, 0.0f, 0.0f}.Cross(z);
  x.Normalize();
  // Needs no normalising: z and x are already of unit length and at right angles.
  const CVector4 y = z.Cross(x);
  return CMatrix4::FromRows(x, y, z, {0.0f, 0.0f, 0.0f, 1.0f});
}

void CZR_ParticleSystem::Render() {
  IDirect3DDevice8* device = m_pFrame ? m_pFrame->m_pDevice : nullptr;
  if (!device || !m_pUnitQuad) return;
  const CMatrix4 billboard = Billboard(m_pFrame->m_CameraEye, m_pFrame->m_CameraTarget);
  SetParticleStates(device);
  // The stream and vertex format are bound once here because a particle's Draw relies on what the
  // caller has bound.
  device->SetStreamSource(0, m_pUnitQuad, sizeof(UnitQuadVertex));
  device->SetVertexShader(kUnitQuadFormat);
  for (ParticleEmitter& emitter : m_emitters) {
    // Has to be set before the draw, since the particles take their facing from their emitter.
    emitter.m_billboard = billboard;
    emitter.Draw(device);
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void CZR_ParticleSystem::SetPosition(float x, float y, float z) {
  for (ParticleEmitter& emitter : m_emitters) emitter.m_position = {x, y, z, 0.0f};
}

void CZR_ParticleSystem::SetUpVector(float x, float y, float z) {
  const bool zero = x == 0.0f && y == 0.0f && z == 0.0f;
  for (ParticleEmitter& emitter : m_emitters) {
    emitter.m_upVector = zero ? CVector4{0.0f, 1.0f, 0.0f, 0.0f} : CVector4{x, y, z, 0.0f};
  }
}

void CZR_ParticleSystem::EnableEmission(bool enabled) {
  for (ParticleEmitter& emitter : m_emitters) emitter.m_emissionEnabled = enabled ? 1 : 0;
}

void CZR_ParticleSystem::SetStartValues(float startSize, float endSize) {
  for (ParticleEmitter& emitter : m_emitters) {
    emitter.SetTrack(kTrackStartSize, startSize, 0.0f);
    emitter.SetTrack(kTrackEndSize, endSize, 0.0f);
  }
}

// The server calls this just before it deletes a system and the destructor then calls it again, so
// everything must end up empty or null for the second pass.
void CZR_ParticleSystem::Release() {
  for (EmitterDesc& desc : m_descriptions) desc.textureSprite.reset();
  if (m_pUnitQuad) {
    m_pUnitQuad->Release();
    m_pUnitQuad = nullptr;
  }
  m_emitters.clear();
  m_curves.clear();
  m_descriptions.clear();
  m_curveCount = 0;
  m_emitterCount = 0;
}
