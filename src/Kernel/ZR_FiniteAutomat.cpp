/*
 * Runs objects through a table of handlers indexed by their state number. InitObject gives an
 * object its data block and binds it to the automat in state 0, after which Process can dispatch
 * on it. The automat is shared, so whatever changes per object lives in the object or its data
 * block.
 */
#include "Kernel/ZR_FiniteAutomat.h"

#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Truncate.h"

CFiniteAutomat::CFiniteAutomat(CZR_GameMainFrame* owner) : m_pOwner(owner) {
  // Filling every slot lets Process call through the table without a null check.
  for (StateHandler& handler : m_Handlers) handler = &CFiniteAutomat::EmptyHandler;
}

void CFiniteAutomat::EmptyHandler(CZR_GameObject*, float) {}

void CFiniteAutomat::InitObject(CZR_GameObject* object) { Bind(object, PrepareData<AutomatData>(object)); }

void CFiniteAutomat::StartObject(CZR_GameObject*) {}

void CFiniteAutomat::Bind(CZR_GameObject* object, AutomatData* data) {
  data->animationSpeed = 0.0f;
  data->animationTime = 0.0f;
  data->classWord = 0;
  object->m_pAutomat = this;
  object->m_pAutomatData = data;
  // This points into the template and is no copy, so the template must outlive its use through the
  // data.
  data->templateHeader = object->m_pTemplate ? &object->m_pTemplate->m_header : nullptr;
  object->m_state = 0;
}

void CFiniteAutomat::Process(CZR_GameObject* object, float ms) const {
  const int state = object->m_state;
  if (state >= 0 && state < kAutomatStateCount) m_Handlers[state](object, ms);
}

void AdvanceSpriteFrame(CZR_GameObject* object, float* accumulator, float ms) {
  const CZR_ObjectTemplate* objectTemplate = object->m_pTemplate;
  const int state = object->m_state;
  // Leaving early keeps both the accumulator and the frame index as they were.
  if (!objectTemplate || state < 0 || state >= kAutomatStateCount) return;
  const TextureRecord* texture = objectTemplate->m_pTextures[state];
  const StateRecord* record = objectTemplate->State(state);
  if (!texture || !record) return;
  *accumulator += ms * record->animationSpeed;
  // At a speed of 10, five calls of 20 ms add 200 each and reach 1000, which is frame 1.
  std::int32_t frame = TruncateToInt32(*accumulator * 0.001f);
  // A negative speed runs the accumulator below 0; that restarts the animation too, so the
  // frame index always names a frame of the texture.
  if (frame >= texture->frameCount || frame < 0) {
    *accumulator = 0.0f;
    frame = 0;
  }
  object->m_frameIndex = frame;
}
