/*
 * Drives a dust puff through its whole life in a single state. InitObject picks the drift and the
 * roll once, and OnPuff then turns, swells, moves and fades the puff by the frame's milliseconds.
 * The fade lives in the object's own material, and both ways a puff can end lower the shared
 * DustPuffCount.
 */
#include "automats/DustAutomat.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/BrickData.h"
#include "automats/DebrisFacing.h"
#include "automats/DebrisRandom.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kSwell = 0.0008f;
constexpr float kDriftRate = 0.01f;
constexpr float kFadeIn = 0.0004f;
constexpr float kFadeOut = 0.0003f;
// Must stay above kFadedInAlpha: capped at or below it, the alpha could never pass the test that
// ends the fade-in.
constexpr float kMostAlpha = 0.32f;
constexpr float kFadedInAlpha = 0.3f;
constexpr float kFadedInSize = 1.1f;

void Retire(CZR_GameObject* puff, D3DMATERIAL8& material) {
  if (DustPuffCount > 0) --DustPuffCount;
  puff->DeactivateTree();
  material.Diffuse.a = 1.0f;
}

}  // namespace

DustAutomat::DustAutomat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &DustAutomat::OnPuff;
}

void DustAutomat::InitObject(CZR_GameObject* object) {
  DustData* data = PrepareData<DustData>(object);
  *data = DustData();
  Bind(object, data);
  object->Block()->flags |= OBJF_MATRIX_SET;
  const CZR_GameMainFrame* frame = object->m_pFrame;
  if (!frame || !frame->m_pLevel) return;
  const CVector4 d = ViewAxis(frame);
  CVector4 p = d.Cross({0.0f, 1.0f, 0.0f, 0.0f});
  p.Normalize();
  const CVector4 side = p * RandomStep(60, 30);
  const CVector4 up{0.0f, RandomStep(80, 0), 0.0f, 0.0f};
  const CVector4 towards = d * RandomStep(80, 0);
  data->drift = side + up + towards;
  // OnPuff adds the drift to the whole translation row, so a w other than 0 would spoil that row's
  // w.
  data->drift.w = 0.0f;
  data->drift.Normalize();
  data->fadingIn = true;
  if (object->m_pMaterial) object->m_pMaterial->material.Diffuse.a = 0.0f;
  RotZMatrix(data->spin, static_cast<float>(crt::rand() % 314) * 0.01f);
}

void DustAutomat::OnPuff(CZR_GameObject* object, float ms) {
  DustData* data = DustDataOf(object);
  if (!data) return;
  CMatrix4& world = object->m_world;
  FaceCamera(object->m_pFrame, world);
  world.Row(0) *= data->size;
  world.Row(1) *= data->size;
  data->size += ms * kSwell;
  world = data->spin.Multiply(world);
  world.Row(3) += data->drift * (kDriftRate * ms);
  // Without a material nothing would fade it out: such a puff goes at once.
  if (!object->m_pMaterial) {
    if (DustPuffCount > 0) --DustPuffCount;
    object->DeactivateTree();
    return;
  }
  D3DMATERIAL8& material = object->m_pMaterial->material;
  float& alpha = material.Diffuse.a;
  // Both limits must be passed. From alpha 0 and size 0.1, alpha passes 0.3 after 750 ms and waits
  // at 0.32, while size needs 1250 ms to pass 1.1; fading out then takes about 1070 ms.
  if (data->fadingIn) {
    alpha += ms * kFadeIn;
    if (alpha > kMostAlpha) alpha = kMostAlpha;
    if (alpha > kFadedInAlpha && data->size > kFadedInSize) data->fadingIn = false;
    return;
  }
  alpha -= ms * kFadeOut;
  if (alpha < 0.0f) Retire(object, material);
}
