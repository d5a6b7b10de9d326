/*
 * Gives a bubble its random rise speed and size once in InitObject, then on each OnRise step turns
 * it to the camera, scales it, lifts it and lowers its alpha. When the alpha drops below zero, or
 * there is no material to fade, Retire lowers the level's bubble count and deactivates the object.
 */
#include "automats/Buble_Automat.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "automats/BrickData.h"
#include "automats/DebrisFacing.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kLookScale = 0.2f;
constexpr float kFade = 0.0002f;

void Retire(CZR_GameObject* bubble) {
  CZR_Level* level = bubble->m_pFrame ? bubble->m_pFrame->m_pLevel : nullptr;
  // The test for a positive count keeps it from dropping below zero.
  if (level && level->m_nBubbles > 0) --level->m_nBubbles;
  bubble->DeactivateTree();
}

}  // namespace

Buble_Automat::Buble_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Buble_Automat::OnRise;
}

void Buble_Automat::InitObject(CZR_GameObject* object) {
  BubbleData* data = PrepareData<BubbleData>(object);
  *data = BubbleData();
  Bind(object, data);
  object->Block()->flags |= OBJF_MATRIX_SET;
  data->riseSpeed = static_cast<float>(crt::rand() % 100) * 0.0001f + 0.005f;
  data->size = static_cast<float>(crt::rand() % 10) * 0.08f + 1.0f;
}

// Without a material nothing would fade it: such a bubble goes at once.
void Buble_Automat::OnRise(CZR_GameObject* object, float ms) {
  BubbleData* data = BubbleDataOf(object);
  if (!data) return;
  CMatrix4& world = object->m_world;
  FaceCamera(object->m_pFrame, world);
  world.Row(0) *= data->size * kLookScale;
  world.Row(1) *= data->size * kLookScale;
  world.Row(3).y += ms * data->riseSpeed;
  if (!object->m_pMaterial) {
    Retire(object);
    return;
  }
  float& alpha = object->m_pMaterial->material.Diffuse.a;
  // From alpha 1 the fade lasts about 5000 ms (1 / 0.0002).
  alpha -= ms * kFade;
  if (alpha < 0.0f) Retire(object);
}
