// The HUD frame of a timed or a weapon prize: it slides in at the right edge of the screen,
// shows the prize's spinning icon and a caption with the seconds or shots left, counts down,
// undoes its prize's effect when it runs out and slides out again. The frames stack from
// the top of the screen in the order of NumFramePrize and close up when one leaves.
#pragma once

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;

// The frame's states.
inline constexpr int kFrameCounting = 0;
inline constexpr int kFrameSlidingIn = 1;
inline constexpr int kFrameLeaving = 5;

// Overlay places: x where a frame waits outside and where it stands, the first frame's y
// and the step between frames.
inline constexpr float kFrameOutsideX = 445.0f;
inline constexpr float kFrameInsideX = 360.0f;
inline constexpr float kFrameTopY = 250.0f;
inline constexpr float kFrameStep = 96.0f;

struct PrizeFrameData : AutomatData {
  float remaining = 0.0f;  // seconds, or charges for a weapon frame
  CZR_GameObject* caption = nullptr;
  CZR_GameObject* icon = nullptr;
  ResourceID prize = kNoResource;
  bool closingUp = false;
  bool watchesFireBalls = false;
  bool countsCharges = false;
};

inline PrizeFrameData* PrizeFrameDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<PrizeFrameData*>(object->m_pAutomatData) : nullptr;
}

class Automat_FramePrieze : public CFiniteAutomat {
 public:
  explicit Automat_FramePrieze(CZR_GameMainFrame* owner);

  void InitObject(CZR_GameObject* frame) override;
  // The icon of the frame's prize ("<prize>_Icon.god"), when the archive has one.
  void StartObject(CZR_GameObject* frame) override;

  static void OnSlideIn(CZR_GameObject* frame, float ms);
  static void OnCountdown(CZR_GameObject* frame, float ms);
  static void OnSlideOut(CZR_GameObject* frame, float ms);
};

// The frame of the prize template among NumFramePrize; a frame that is leaving counts as
// gone. Null when there is none.
CZR_GameObject* FindPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize);
// A new frame below the others, started and listed; null when the object server gives none.
CZR_GameObject* CreatePrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float remaining);
// Restarts the prize's frame at the time, or makes it.
CZR_GameObject* ShowPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float seconds);
// The prize's frame, when there is one, leaves without undoing its effect.
void EndPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize);
// The prize's frame, when there is one, counts from the value again.
void RefillPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float remaining);
// Every weapon frame leaves.
void ExpirePrizeFrames(CZR_GameMainFrame* frame);
// The caption's number: the whole part of (remaining + 1) as a 16-bit unsigned value.
std::uint16_t FrameCaptionNumber(float remaining);
