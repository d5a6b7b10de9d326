// The animated picture: a grid of frames over its texture, played at a speed in frames per
// millisecond (backwards when negative), wrapping at both ends. It has no media manager, so
// its events are silent.
#pragma once

#include "forms/ZR_Control.h"

class CZR_AnimPicture : public CZR_Control {
 public:
  CZR_AnimPicture(CZR_Object* parent, CZR_InputManager* input);

  // The texture cut into the block's frames over its columns x rows, one frame scaled to the
  // control's size; no frames for a grid without cells.
  void BindTexture(CZR_ResourceServer* resources) override;
  // The state machine, then the frame position advanced and wrapped.
  bool Update(float ms) override;
  // Drawn while the enable byte is unbound or nonzero.
  void Draw() override;

  AnimPictureBlock* Block() const { return static_cast<AnimPictureBlock*>(m_pBlock); }

  // The frame position; the frame shown is its nearest integer.
  float m_current = 0.0f;
};
