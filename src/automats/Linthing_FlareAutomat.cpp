/*
 * Rebuilds a bolt's world matrix from its source's current position and a fixed end point, at the
 * start and then on each step. AimBoltFlare has to fill in the data after InitObject, which resets
 * it, and before StartObject, which already stretches the bolt from it.
 */
#include "automats/Linthing_FlareAutomat.h"

#include "automats/BoltFrames.h"
#include "automats/BrickData.h"
#include "automats/DebrisFacing.h"

namespace {

// A bolt 100 units long gives the matrix's second row a length of 5, so a mesh 20 units long would
// span it exactly.
constexpr float kLengthScale = 0.05f;

// Across the bolt and facing the camera, along the bolt and as long as it, at its middle.
void Orient(CZR_GameObject* bolt, const BoltFlareData& data) {
  CVector4 src{0.0f, 0.0f, 0.0f, 0.0f};
  if (data.source) {
    const float* at = data.source->Block()->position;
    src.Set3(at[0], at[1], at[2]);
  }
  CVector4 end = data.endPoint;
  // Clearing w keeps the difference, its length and the midpoint to x, y and z alone.
  end.w = 0.0f;
  CVector4 along = end - src;
  const CVector4 mid = (src + end) * 0.5f;
  const CVector4 view = ViewAxis(bolt->m_pFrame);
  CVector4 across = along.Cross(view);
  across.Normalize();
  // Normalized in a copy, because along must keep its full length for the scale of row 1 below.
  CVector4 up = along;
  up.Normalize();
  CVector4 depth = across.Cross(up);
  depth.Normalize();
  CMatrix4& world = bolt->m_world;
  world.Row(0).Set(across.x, across.y, across.z, 0.0f);
  world.Row(1) = up * (along.Length() * kLengthScale);
  world.Row(1).w = 0.0f;
  world.Row(2).Set(depth.x, depth.y, depth.z, 0.0f);
  world.Row(3).Set(mid.x, mid.y, mid.z, 1.0f);
}

}  // namespace

Linthing_FlareAutomat::Linthing_FlareAutomat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Linthing_FlareAutomat::OnFlare;
}

void Linthing_FlareAutomat::InitObject(CZR_GameObject* object) {
  BoltFlareData* data = PrepareData<BoltFlareData>(object);
  *data = BoltFlareData();
  Bind(object, data);
}

void Linthing_FlareAutomat::StartObject(CZR_GameObject* object) {
  BoltFlareData* data = BoltFlareDataOf(object);
  if (!data) return;
  object->Block()->flags |= OBJF_MATRIX_SET;
  Orient(object, *data);
}

void Linthing_FlareAutomat::OnFlare(CZR_GameObject* object, float ms) {
  BoltFlareData* data = BoltFlareDataOf(object);
  if (!data) return;
  const bool playedOut = PlayBoltFrames(object, &data->frameClock, ms);
  Orient(object, *data);
  // Deactivation comes last, after the matrix has been brought up to date for this step too.
  if (playedOut) object->DeactivateTree();
}

void AimBoltFlare(CZR_GameObject* bolt, CZR_GameObject* source, const CVector4& endPoint) {
  if (BoltFlareData* data = BoltFlareDataOf(bolt)) {
    data->source = source;
    data->endPoint = endPoint;
  }
}
