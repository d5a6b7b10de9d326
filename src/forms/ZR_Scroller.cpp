/*
 * Keeps a draggable thumb and an integer setting in step. Bind finds the setting and its range,
 * and Update then works in one of two directions: during a drag the thumb decides the value,
 * otherwise the value decides the thumb. Both directions share the thumb position kept in the
 * block and read the range through the bound pointers, so Bind has to run first.
 */
#include "forms/ZR_Scroller.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"

CZR_Scroller::CZR_Scroller(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media)
    : CZR_Control(parent, input, media) {
  SetKind(kControlTypeScroller, sizeof(ScrollerBlock));
  *GetFrames() = 4;
  ScrollerBlock* block = Block();
  block->valueVariableId = kNoResource;
  std::fill(std::begin(block->reserved4), std::end(block->reserved4), kNoResource);
}

void CZR_Scroller::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  m_pValue = Variable(Block()->valueVariableId).AsInt32();
  m_pRangeStart = m_pRangeEnd = nullptr;
  CZR_GameMainFrame* frame = server ? server->Frame() : nullptr;
  if (!frame) return;
  const char* name = Block()->name;
  // This name keeps the value bound from the block's variable, while the two below replace it with
  // the main frame's own position. Any other name leaves the range null, which makes Update return
  // early.
  if (strcasecmp(name, "Scroller_Sound") == 0) {
    m_pRangeStart = &frame->V_ScrollStartSound;
    m_pRangeEnd = &frame->V_ScrollEndSound;
  } else if (strcasecmp(name, "Scroller_Music") == 0) {
    m_pValue = &frame->V_ScrollPosMusic;
    m_pRangeStart = &frame->V_ScrollStartMusic;
    m_pRangeEnd = &frame->V_ScrollEndMusic;
  } else if (strcasecmp(name, "Scroller_BrightNiss") == 0) {
    m_pValue = &frame->V_ScrollPosBright;
    m_pRangeStart = &frame->V_ScrollStartBright;
    m_pRangeEnd = &frame->V_ScrollEndBright;
  }
}

bool CZR_Scroller::Update(float ms) {
  // A scroller of no setting, or of a name without a range, has nothing to show; the
  // controls after it still update.
  if (!m_pValue || !m_pRangeStart || !m_pRangeEnd) return true;
  if (m_pEnableVariable) {
    m_visible = *m_pEnableVariable != 0;
    if (!m_visible) return true;
  }
  if (!CZR_Control::Update(ms)) return false;
  if (m_dragging) {
    // The release step returns before the thumb is placed, so the next update sets it from the
    // truncated value.
    if (!InputManager() || InputManager()->GetMouseButton(0) == 0) {
      m_dragging = 0;
      return true;
    }
    // The value does not place the thumb during a drag: with a track of 200 and a range of 0 to
    // 10, one pixel gives 0.05, stored as 0, and the move would be lost.
    Drag();
  } else {
    PlaceThumb();
  }
  switch (m_state) {
    case kStateDisabled: m_frameIndex = kFrameDisabled; break;
    case kStateHover: m_frameIndex = kFrameHover; break;
    case kStateNormal: m_frameIndex = kFrameNormal; break;
    case kStatePressed: m_frameIndex = kFramePressed; break;
  }
  return true;
}

// A range or a track of no length counts as one unit long.
void CZR_Scroller::Drag() {
  const POINT cursor = InputManager()->GetMousePosition();
  const ScrollerBlock& block = *Block();
  Thumb() += static_cast<float>(block.vertical ? cursor.y - m_lastY : cursor.x - m_lastX);
  Thumb() = std::min(std::max(Thumb(), static_cast<float>(block.minPos)), static_cast<float>(block.maxPos));
  const std::int32_t track = block.maxPos - block.minPos;
  // With positions 100 to 300 and a range of 0 to 50, a thumb at 150 gives 0.25, then 12.5, stored
  // as 12.
  const float fraction = (Thumb() - static_cast<float>(block.minPos)) / static_cast<float>(track == 0 ? 1 : track);
  const float value = static_cast<float>(*m_pRangeStart) + fraction * static_cast<float>(*m_pRangeEnd - *m_pRangeStart);
  *m_pValue = static_cast<std::int32_t>(value);
  m_lastX = cursor.x;
  m_lastY = cursor.y;
}

void CZR_Scroller::PlaceThumb() {
  const ScrollerBlock& block = *Block();
  const std::int32_t range = *m_pRangeEnd - *m_pRangeStart;
  const float fraction = static_cast<float>(*m_pValue - *m_pRangeStart) / static_cast<float>(range == 0 ? 1 : range);
  Thumb() = static_cast<float>(block.minPos) + fraction * static_cast<float>(block.maxPos - block.minPos);
}
