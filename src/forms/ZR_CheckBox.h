// The check box: shows a bound byte, any nonzero value checked. Frames of a strip of eight:
// 0 unchecked, 1 checked, 2 and 3 the same under the cursor, 4 and 5 disabled. It never
// changes the byte itself: the screen's click handler does.
#pragma once

#include "forms/ZR_Control.h"

class CZR_CheckBox : public CZR_Control {
 public:
  CZR_CheckBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media);

  // The control's binding and the value byte, then the look of both bytes.
  void Bind(CZR_HandlerServer* server) override;
  // The state machine, then the frame of the value, the state and the enable byte.
  bool Update(float ms) override;

  CheckBoxBlock* Block() const { return static_cast<CheckBoxBlock*>(m_pBlock); }

  // The bound value; null when unbound. Not owned.
  std::uint8_t* m_pValue = nullptr;

 private:
  bool Checked() const { return m_pValue && *m_pValue != 0; }
};
