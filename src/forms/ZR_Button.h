// The push button: frame 0 normal, 1 pressed, 2 hover, 3 disabled, of a strip of four. A
// button whose enable byte is 0 looks disabled but still reacts: the state machine never
// reads the enable byte.
#pragma once

#include "forms/ZR_Control.h"

class CZR_Button : public CZR_Control {
 public:
  enum Frame : std::int32_t { kFrameNormal = 0, kFramePressed = 1, kFrameHover = 2, kFrameDisabled = 3 };

  CZR_Button(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media);

  // The control's binding, then the enabled or disabled look of a bound enable byte.
  void Bind(CZR_HandlerServer* server) override;
  // The state machine, then the frame of the state (disabled while the enable byte is 0).
  bool Update(float ms) override;
};
