/*
 * Shows the cursor at the mouse and lets a controller's stick push the mouse along. OnTrack places
 * the object from the position it reads, then Nudge alters that local copy, and SetPosition hands
 * it back. A stick move therefore shows on the next frame.
 */
#include "automats/Cursor_Automat.h"

#include <cstdlib>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Truncate.h"

namespace {

// The stick's move along one axis: the mouse position by the deflection's copy, DirectInput's
// cursor by the state's axis, both truncated towards zero.
void Nudge(std::int32_t stateAxis, std::int32_t deflection, LONG& position, std::int32_t& cursor) {
  if (std::abs(stateAxis) <= Cursor_Automat::kStickThreshold || deflection == 0) return;
  // A deflection of 500 on both inputs moves the mouse by 1, from 1.5 truncated, and DirectInput's
  // cursor by 4.
  position += TruncateToInt32(static_cast<float>(deflection) * Cursor_Automat::kPositionPerDeflection);
  cursor += TruncateToInt32(static_cast<float>(stateAxis) * Cursor_Automat::kCursorPerDeflection);
}

}  // namespace

Cursor_Automat::Cursor_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Cursor_Automat::OnTrack;
}

void Cursor_Automat::OnTrack(CZR_GameObject* object, float) {
  CZR_GameMainFrame* frame = object->m_pAutomat ? object->m_pAutomat->Owner() : nullptr;
  CZR_InputManager* input = frame ? frame->m_pInputManager : nullptr;
  if (!input) return;
  POINT mouse = input->GetMousePosition();
  float* position = object->Block()->position;
  // Mouse (400, 300) becomes the overlay's origin, and y is flipped to point upwards.
  position[0] = static_cast<float>(mouse.x - 400);
  position[1] = static_cast<float>(300 - mouse.y);
  if (CZR_DirectInput* dinput = frame->m_pDInput) {
    Nudge(dinput->m_JoystickState.lX, dinput->m_JoystickAxisX, mouse.x, dinput->m_CursorX);
    Nudge(dinput->m_JoystickState.lY, dinput->m_JoystickAxisY, mouse.y, dinput->m_CursorY);
  }
  input->SetPosition(mouse.x, mouse.y);
}
