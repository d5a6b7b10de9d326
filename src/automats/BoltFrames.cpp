/*
 * Steps a bolt's sprite animation and reports when it is over.
 */
#include "automats/BoltFrames.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ObjectTemplate.h"

namespace {

constexpr std::int32_t kEndFrame = 7;

}  // namespace

bool PlayBoltFrames(CZR_GameObject* bolt, float* clock, float ms) {
  const CZR_ObjectTemplate* objectTemplate = bolt->m_pTemplate;
  const int state = bolt->m_state;
  // The state indexes the template's textures, so its range is checked first.
  if (!objectTemplate || state < 0 || state >= kAutomatStateCount) return true;
  const TextureRecord* texture = objectTemplate->m_pTextures[state];
  const StateRecord* record = objectTemplate->State(state);
  if (!texture || !record || !(record->animationSpeed > 0.0f) || texture->frameCount <= 0) return true;
  AdvanceSpriteFrame(bolt, clock, ms);
  // Frames count from 0: a 5-frame texture ends at frame 4, a 16-frame one at frame 7.
  const std::int32_t last = texture->frameCount - 1 < kEndFrame ? texture->frameCount - 1 : kEndFrame;
  return bolt->m_frameIndex >= last;
}
