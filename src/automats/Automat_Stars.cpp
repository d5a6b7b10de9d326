/*
 * Gives each star its random settings once, then moves it from a handler that draws no more random
 * numbers. InitObject fills the record and colours the material; OnScroll advances the block's
 * position and angle, the clock and the alpha. Both set the size through Twinkle, which reads the
 * record's clock.
 */
#include "automats/Automat_Stars.h"

#include <cmath>

#include "Kernel/ZR_GraphRecords.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kTwinkleRate = 0.005f;
constexpr float kTwinkle = 0.03f;
constexpr float kFadeIn = 0.001f;
constexpr float kColours[5][3] = {
    {0.0f, 1.0f, 0.3f}, {0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.9f, 0.9f, 1.0f},
};

float Random(int range) { return static_cast<float>(crt::rand() % range); }

void Twinkle(CZR_GameObject* object, const StarData& data) {
  // Swings 0.03 either side of the base scale about every 1257 ms: a base of 0.2 runs from 0.17 to
  // 0.23.
  const float scale = std::sin(data.clock * kTwinkleRate) * kTwinkle + data.baseScale;
  object->m_scale[0] = object->m_scale[1] = scale;
}

}  // namespace

Automat_Stars::Automat_Stars(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_Stars::OnScroll;
}

void Automat_Stars::InitObject(CZR_GameObject* object) {
  StarData* data = PrepareData<StarData>(object);
  *data = StarData();
  Bind(object, data);
  data->baseScale = Random(10) * 0.01f + 0.2f;
  // A random start on the clock keeps stars made together from twinkling in step.
  data->clock = Random(40000);
  Twinkle(object, *data);
  data->scrollSpeed = Random(200) * 0.003f + 0.1f;
  // From -0.002 to 0.00198, so stars turn either way.
  data->spin = (Random(200) - 100.0f) * 0.00002f;
  const float* colour = kColours[crt::rand() % 5];
  if (!object->m_pMaterial) return;
  D3DMATERIAL8& material = object->m_pMaterial->material;
  material.Diffuse.a = 0.0f;
  material.Emissive.r = colour[0];
  material.Emissive.g = colour[1];
  material.Emissive.b = colour[2];
}

void Automat_Stars::OnScroll(CZR_GameObject* object, float ms) {
  StarData* data = StarDataOf(object);
  if (!data) return;
  float* position = object->Block()->position;
  object->Block()->angles[2] += ms * data->spin;
  position[1] -= data->scrollSpeed;
  if (position[1] < kBottom) position[1] = kTop;
  data->clock += ms;
  Twinkle(object, *data);
  if (object->m_pMaterial) object->m_pMaterial->material.Diffuse.a += ms * kFadeIn;
}
