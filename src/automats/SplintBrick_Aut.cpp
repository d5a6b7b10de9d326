/*
 * Gives brick splinters a random throw, then on each frame moves them, bounces them at height 0
 * and lowers their material's alpha. InitObject fills the BrickSplinterData that OnFall reads and
 * changes. Movement and retirement are shared with the other splinters through MoveSplinter and
 * RetireSplinter.
 */
#include "automats/SplintBrick_Aut.h"

#include <cmath>

#include "Kernel/ZR_GraphRecords.h"
#include "automats/DebrisRandom.h"
#include "automats/Splint_Automat.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kBounce = -0.7f;
constexpr float kAtRest = 0.001f;

void DrawSpin(float spin[3]) {
  for (int axis = 0; axis < 3; ++axis) spin[axis] = RandomStep(10, 5, 0.01f);
}

void Bounce(float* position, BrickSplinterData& data) {
  position[1] = 0.0f;
  DrawSpin(data.spin);
  data.velocity[1] *= kBounce;
  // Tested after the flip: a fall at 0.05 rises at 0.035, while one at 0.001 would rise at 0.0007
  // and stops instead. Gravity still pulls a resting splinter each frame, and this same test stops
  // it again.
  if (!(std::fabs(data.velocity[1]) < kAtRest)) return;
  for (int axis = 0; axis < 3; ++axis) {
    data.velocity[axis] = 0.0f;
    data.spin[axis] = 0.0f;
  }
}

}  // namespace

SplintBrick_Aut::SplintBrick_Aut(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &SplintBrick_Aut::OnFall;
}

void SplintBrick_Aut::InitObject(CZR_GameObject* object) {
  BrickSplinterData* data = PrepareData<BrickSplinterData>(object);
  *data = BrickSplinterData();
  Bind(object, data);
  data->velocity[0] = RandomStep(6, 3, 0.005f);
  data->velocity[2] = RandomStep(6, 3, 0.005f);
  data->velocity[1] = static_cast<float>(crt::rand() % 5) * 0.01f;
  DrawSpin(data->spin);
  // Gives 0.0002 to 0.001 per ms, so an alpha of 1 lasts about 5 seconds down to 1.
  data->fadeRate = static_cast<float>(crt::rand() % 5 + 1) * 0.0002f;
}

// Without a material nothing would fade it: such a splinter goes at once.
void SplintBrick_Aut::OnFall(CZR_GameObject* object, float ms) {
  BrickSplinterData* data = BrickSplinterDataOf(object);
  if (!data) return;
  MoveSplinter(object, data->velocity, data->spin, ms);
  float alpha = -1.0f;
  if (object->m_pMaterial) {
    float& diffuse = object->m_pMaterial->material.Diffuse.a;
    diffuse -= ms * data->fadeRate;
    alpha = diffuse;
  }
  float* position = object->Block()->position;
  if (position[1] <= 0.0f) Bounce(position, *data);
  if (alpha < 0.0f) RetireSplinter(object);
}
