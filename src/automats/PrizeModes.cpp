/*
 * Works out the next mode and the frame action for one caught prize without touching any game
 * state, so the caller has to store the mode and act on the frame.
 */
#include "automats/PrizeModes.h"

#include "automats/Automat_Board.h"

RacketStep RacketIncreaseStep(std::uint16_t mode) {
  switch (mode) {
    case kRacketNarrow: return {kRacketNormal, FrameAction::kEndOpposite};
    case kRacketNormal: return {kRacketWide, FrameAction::kShow};
    case kRacketWide: return {kRacketWidest, FrameAction::kRefill};
    case kRacketWidest: return {kRacketWidest, FrameAction::kRefill};
    default: return {mode, FrameAction::kNone};
  }
}

RacketStep RacketDecreaseStep(std::uint16_t mode) {
  switch (mode) {
    case kRacketNarrow: return {kRacketNarrow, FrameAction::kRefill};
    case kRacketNormal: return {kRacketNarrow, FrameAction::kShow};
    case kRacketWide: return {kRacketNormal, FrameAction::kEndOpposite};
    // Widest to wide still leaves a widened paddle, so the opposite prize's frame is left alone;
    // only the step back to normal ends it.
    case kRacketWidest: return {kRacketWide, FrameAction::kNone};
    default: return {mode, FrameAction::kNone};
  }
}

SizeStep BallUpStep(float mode) {
  // Comparing with == works because the modes are small whole numbers, which a float holds
  // exactly.
  if (mode == 0.0f) return {1.0f, FrameAction::kShow};
  if (mode == -1.0f) return {0.0f, FrameAction::kEndOpposite};
  if (mode == 1.0f || mode == 2.0f) return {2.0f, FrameAction::kRefill};
  return {mode, FrameAction::kNone};
}

SizeStep BallDownStep(float mode) {
  if (mode == 0.0f) return {-1.0f, FrameAction::kShow};
  if (mode == -1.0f) return {-1.0f, FrameAction::kRefill};
  if (mode == 1.0f) return {0.0f, FrameAction::kEndOpposite};
  if (mode == 2.0f) return {1.0f, FrameAction::kNone};
  return {mode, FrameAction::kNone};
}
