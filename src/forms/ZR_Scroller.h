// The scroller: a thumb dragged along x (or y) between two block positions, bound to an
// integer setting and its range. The screen's down handler starts a drag; releasing the
// left button ends it. Three names take their value range (and two their value) from the
// main frame's scroller settings: sound, music and brightness.
#pragma once

#include "forms/ZR_Control.h"

class CZR_Scroller : public CZR_Control {
 public:
  enum Frame : std::int32_t { kFrameNormal = 0, kFramePressed = 1, kFrameHover = 2, kFrameDisabled = 3 };

  CZR_Scroller(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media);

  // The control's binding, the value, and the range of the scroller's name.
  void Bind(CZR_HandlerServer* server) override;
  // Without a value and a range it does nothing (and lets the form go on). Hidden while the
  // enable byte is 0; otherwise the state machine, then the drag moves the thumb and sets
  // the value, or the value places the thumb.
  bool Update(float ms) override;

  ScrollerBlock* Block() const { return static_cast<ScrollerBlock*>(m_pBlock); }

  // Not owned; null when unbound.
  std::int32_t* m_pValue = nullptr;
  std::int32_t* m_pRangeStart = nullptr;
  std::int32_t* m_pRangeEnd = nullptr;
  std::uint8_t m_dragging = 0;
  // The cursor at the previous drag step.
  std::int32_t m_lastX = 0;
  std::int32_t m_lastY = 0;

 protected:
  // The whole control hits, not a hit box.
  RECT HitRect() const override { return OwnRect(); }

 private:
  float& Thumb() const { return Block()->position[Block()->vertical ? 1 : 0]; }
  void Drag();
  void PlaceThumb();
};
