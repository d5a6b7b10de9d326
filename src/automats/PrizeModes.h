// How the paddle-width and ball-size prizes step their mode, and what each step does to the
// prize's own frame or to the opposite prize's frame.
#pragma once

#include <cstdint>

enum class FrameAction : std::uint8_t {
  kNone,
  kShow,         // the prize's frame is shown or restarted
  kRefill,       // the prize's frame, when it counts, starts its count again
  kEndOpposite,  // the opposite prize's frame leaves without its undo
};

struct RacketStep {
  std::uint16_t mode;
  FrameAction frame;
};

struct SizeStep {
  float mode;
  FrameAction frame;
};

// A mode outside 1, 2, 4, 8 (racket) or 0, 1, 2, -1 (size) stays as it is with no action.
RacketStep RacketIncreaseStep(std::uint16_t mode);
RacketStep RacketDecreaseStep(std::uint16_t mode);
SizeStep BallUpStep(float mode);
SizeStep BallDownStep(float mode);
