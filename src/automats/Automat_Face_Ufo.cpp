/*
 * Animates an overlay sprite from one phase that grows with time. InitObject gives each object its
 * own random rates, and OnPulse rebuilds the whole world matrix from that record and the block
 * position on each call. Only the phase accumulates, so moving the block moves the sprite at the
 * next call.
 */
#include "automats/Automat_Face_Ufo.h"

#include <cmath>

#include "platform/crt/crt.h"

namespace {

constexpr float kPulseAmplitude = 0.03f;
constexpr float kBobFactor = 1.0f;
constexpr float kSway = 0.1f;
constexpr float kSize = 0.6f;

}  // namespace

Automat_Face_Ufo::Automat_Face_Ufo(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_Face_Ufo::OnPulse;
}

void Automat_Face_Ufo::InitObject(CZR_GameObject* object) {
  UfoFaceData* data = PrepareData<UfoFaceData>(object);
  *data = UfoFaceData();
  Bind(object, data);
  data->phase = static_cast<float>(crt::rand() % 100);
  // The draw gives 7, 8 or 9, so the phase grows by 0.007 to 0.009 per ms.
  data->phaseRate = static_cast<float>(crt::rand() % 3 + 7) * 0.001f;
  data->frequency = static_cast<float>(crt::rand() % 3 + 7) * 0.1f;
  data->pulseAmplitude = kPulseAmplitude;
  data->bobFactor = kBobFactor;
  object->m_renderCallback = &CZR_GameObject::RenderOverlay;
}

// A sway of the vertical axis and a squash that keeps the area, at 0.6 of the sprite's size,
// bobbing about the block position.
void Automat_Face_Ufo::OnPulse(CZR_GameObject* object, float ms) {
  UfoFaceData* data = UfoFaceDataOf(object);
  if (!data) return;
  data->phase += ms * data->phaseRate;
  const float a = data->phase * data->frequency;
  CMatrix4 world = CMatrix4::Identity();
  CVector4& row1 = world.Row(1);
  row1.x += std::cos((a - 1.57f) * 0.5f) * kSway;
  row1.Normalize();
  // At the peak s is 1.03, and the width factor 1 / s is then about 0.971.
  const float s = 1.0f + std::sin(a) * data->pulseAmplitude;
  row1 *= s;
  world.Row(0) *= 1.0f / s;
  world.Row(0) *= kSize;
  row1 *= kSize;
  const float* at = object->Block()->position;
  const float bob = std::sin(data->frequency * data->phase) * data->bobFactor * data->pulseAmplitude;
  world.Row(3).Set(at[0], at[1] + bob, at[2], 1.0f);
  object->m_world = world;
}
