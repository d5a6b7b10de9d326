/*
 * Rebuilds the icon's rotation from one running angle at every call and picks the model frame of
 * its current state. InitObject wipes and binds the record that OnSpin, the handler of state 0,
 * cannot work without.
 */
#include "automats/Automat_PrizeIcon.h"

#include "Kernel/ZR_Truncate.h"
#include "physics/PhysRotation.h"

namespace {

constexpr float kAnimationRate = 2.0f;
constexpr float kSpinRate = 0.001f;
constexpr float kTilt = 0.7f;

// The state record's frames at its animation speed, from frame 0 again past the last.
void AdvanceStateFrames(CZR_GameObject* icon, PrizeIconData& data, float ms) {
  const StateRecord* record = icon->CurrentStateRecord();
  if (!record) return;
  // The clock holds thousandths of a frame, so the record's speed reads as frames per second: at
  // speed 10, 16 ms add 160 and frame 1 comes after 100 ms.
  data.frameClock += ms * record->animationSpeed;
  std::int32_t frame = TruncateToInt32(data.frameClock * 0.001f);
  if (frame >= record->frameCount || frame < 0) {
    data.frameClock = 0.0f;
    frame = 0;
  }
  icon->m_frameIndex = frame;
}

}  // namespace

Automat_PrizeIcon::Automat_PrizeIcon(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_PrizeIcon::OnSpin;
}

void Automat_PrizeIcon::InitObject(CZR_GameObject* object) {
  PrizeIconData* data = PrepareData<PrizeIconData>(object);
  *data = PrizeIconData();
  Bind(object, data);
  data->animationSpeed = kAnimationRate;
  data->spinRate = kSpinRate;
  object->m_renderCallback = &CZR_GameObject::RenderIcon;
}

void Automat_PrizeIcon::OnSpin(CZR_GameObject* icon, float ms) {
  auto* data = dynamic_cast<PrizeIconData*>(icon->m_pAutomatData);
  if (!data) return;
  data->angle += data->spinRate * ms;
  CMatrix4 turn;
  CMatrix4 tilt;
  RotYMatrix(turn, data->angle);
  RotXMatrix(tilt, kTilt);
  const CMatrix4 oriented = data->baseOrientation.Multiply(turn).Multiply(tilt);
  // Replaces rows 0 to 2 alone, so the position that the owner put in row 3 survives.
  for (int row = 0; row < 3; ++row) icon->m_world.Row(row) = oriented.Row(row) * icon->m_scaleX;
  icon->m_world.Row(3).w = 1.0f;
  AdvanceStateFrames(icon, *data, ms);
}
