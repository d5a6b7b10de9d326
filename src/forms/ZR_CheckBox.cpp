/*
 * Turns the bound value, the hover state and the enable byte into one frame index, recomputed on
 * each update so that outside changes to the bytes show.
 */
#include "forms/ZR_CheckBox.h"

namespace {

constexpr std::int32_t kFrameChecked = 1;
// The offsets add up: checked under the cursor is 1 + 2 = 3, checked and disabled is 1 + 4 = 5.
constexpr std::int32_t kHoverFrames = 2;     // added under the cursor
constexpr std::int32_t kDisabledFrames = 4;  // added while the enable byte is 0

}  // namespace

CZR_CheckBox::CZR_CheckBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media)
    : CZR_Control(parent, input, media) {
  SetKind(kControlTypeCheckBox, sizeof(CheckBoxBlock));
  *GetFrames() = 8;
  Block()->valueVariableId = kNoResource;
}

void CZR_CheckBox::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  m_pValue = Variable(Block()->valueVariableId).AsByte();
  if (m_pValue) m_frameIndex = Checked() ? kFrameChecked : 0;
  if (m_pEnableVariable && *m_pEnableVariable == 0) m_frameIndex += kDisabledFrames;
}

bool CZR_CheckBox::Update(float ms) {
  if (!CZR_Control::Update(ms)) return false;
  if (m_pEnableVariable && *m_pEnableVariable == 0) {
    // Hover is left out here, so a disabled box does not react visibly to the cursor.
    m_frameIndex = kDisabledFrames + (Checked() ? kFrameChecked : 0);
  } else if (m_pValue) {
    m_frameIndex = (Checked() ? kFrameChecked : 0) + (m_state == kStateHover ? kHoverFrames : 0);
  } else {
    m_frameIndex = 0;
  }
  return true;
}
