/*
 * Picks one of four frames from the state that the control's pointer handling has just left, with
 * a zero enable byte overriding every state.
 */
#include "forms/ZR_Button.h"

CZR_Button::CZR_Button(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media)
    : CZR_Control(parent, input, media) {
  SetKind(kControlTypeButton, sizeof(ControlBlock));
  *GetFrames() = 4;
}

void CZR_Button::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  // Without a bound byte the frame index stays as it was until the first update.
  if (m_pEnableVariable) m_frameIndex = *m_pEnableVariable ? kFrameNormal : kFrameDisabled;
}

bool CZR_Button::Update(float ms) {
  if (!CZR_Control::Update(ms)) return false;
  if (m_pEnableVariable && *m_pEnableVariable == 0) {
    m_frameIndex = kFrameDisabled;
  } else if (m_state == kStateHover) {
    m_frameIndex = kFrameHover;
  } else if (m_state == kStateNormal) {
    m_frameIndex = kFrameNormal;
  } else if (m_state == kStatePressed) {
    m_frameIndex = kFramePressed;
  }
  return true;
}
