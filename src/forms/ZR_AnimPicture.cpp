/*
 * Plays a frame grid by advancing a fractional position with time and showing the frame nearest to
 * it, after the control's own update has allowed it to go on.
 */
#include "forms/ZR_AnimPicture.h"

#include <cmath>

#include "Kernel/ZR_Utilities.h"

namespace {

constexpr std::uint8_t kReservedMark = 255;

}  // namespace

CZR_AnimPicture::CZR_AnimPicture(CZR_Object* parent, CZR_InputManager* input) : CZR_Control(parent, input, nullptr) {
  SetKind(kControlTypeAnimPicture, sizeof(AnimPictureBlock));
  AnimPictureBlock* block = Block();
  block->columns = 1;
  block->rows = 1;
  block->reserved3[0] = kReservedMark;
}

void CZR_AnimPicture::BindTexture(CZR_ResourceServer* resources) {
  BindFrameGrid(resources, Block()->columns, Block()->rows);
}

bool CZR_AnimPicture::Update(float ms) {
  if (!CZR_Control::Update(ms)) return false;
  // A speed from the file that is no number (NaN, infinite) holds the picture still, as 0 does.
  const float speed = Block()->speed;
  if (speed == 0.0f || !std::isfinite(speed)) return true;
  // With 4 frames the position runs from -0.5 to 3.5, which gives each frame an equal share of
  // time. A step past one end restarts at the other and drops the excess.
  const float last = static_cast<float>(*GetFrames()) - 0.5f;
  m_current += speed * ms;
  if (m_current > last) {
    m_current = -0.5f;
  } else if (m_current < -0.5f) {
    m_current = last;
  }
  m_frameIndex = RoundNearest(m_current);
  return true;
}

void CZR_AnimPicture::Draw() {
  if (!m_pEnableVariable || *m_pEnableVariable) CZR_Sprite::Draw();
}
