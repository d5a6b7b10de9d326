#include "automats/Exploshion_FlareAutomat.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "automats/BrickData.h"
#include "automats/DebrisFacing.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kLowestY = 12.0f;
constexpr float kGrowth = 0.005f;
constexpr std::int32_t kLastFrame = 15;

// Advances the sprite animation of the object's state (AdvanceSpriteFrame) and answers
// whether the animation can go on: false once it has played its last frame and would start
// again, and for a state without a texture or a speed to play it at, which would never
// come to an end.
bool PlaySpriteOnce(CZR_GameObject* object, float* clock, float ms) {
  const CZR_ObjectTemplate* objectTemplate = object->m_pTemplate;
  const int state = object->m_state;
  if (!objectTemplate || state < 0 || state >= kAutomatStateCount) return false;
  const StateRecord* record = objectTemplate->State(state);
  if (!objectTemplate->m_pTextures[state] || !record || !(record->animationSpeed > 0.0f)) return false;
  const float before = *clock;
  AdvanceSpriteFrame(object, clock, ms);
  return !(*clock < before);
}

}  // namespace

Exploshion_FlareAutomat::Exploshion_FlareAutomat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Exploshion_FlareAutomat::OnFlare;
}

void Exploshion_FlareAutomat::InitObject(CZR_GameObject* object) {
  FlareData* data = PrepareData<FlareData>(object);
  *data = FlareData();
  Bind(object, data);
}

void Exploshion_FlareAutomat::StartObject(CZR_GameObject* object) {
  FlareData* data = FlareDataOf(object);
  if (!data) return;
  GameObjectBlock& block = *object->Block();
  block.flags |= OBJF_MATRIX_SET;
  CMatrix4 facing = CMatrix4::Identity();
  FaceCamera(object->m_pFrame, facing);
  CMatrix4 roll;
  RotZMatrix(roll, static_cast<float>(crt::rand() % 628) * 0.01f);
  data->baseMatrix = roll.Multiply(facing);
  const float y = block.position[1] < kLowestY ? kLowestY : block.position[1];
  data->baseMatrix.Row(3).Set(block.position[0], y, block.position[2], 1.0f);
  object->m_world = data->baseMatrix;
}

// A flare whose texture has fewer than 16 frames never shows frame 15: it ends when its
// animation would start again, or it would glow until the level ends.
void Exploshion_FlareAutomat::OnFlare(CZR_GameObject* object, float ms) {
  FlareData* data = FlareDataOf(object);
  if (!data) return;
  const bool playing = PlaySpriteOnce(object, &data->spriteClock, ms);
  data->scale += ms * kGrowth;
  for (int row = 0; row < 2; ++row) {
    const CVector4& base = data->baseMatrix.Row(row);
    CVector4& world = object->m_world.Row(row);
    world.Set(base.x * data->scale, base.y * data->scale, base.z * data->scale, world.w);
  }
  if (!playing || object->m_frameIndex == kLastFrame) object->DeactivateTree();
}
