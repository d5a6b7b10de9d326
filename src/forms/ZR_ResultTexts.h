// What the result screens compute and show: the time bonus and its count-up on screen.
// Archive texts are joined to numbers and times by concatenation, never read as formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The message followed by the tail, cut to size - 1 characters and terminated (size above 0).
void JoinText(const char* message, const std::string& tail, char* out, std::size_t size);
// 20 points per whole second faster than expected: (expected - truncated level seconds) x 20;
// 0 or below means no bonus.
std::int32_t TimeBonus(std::int32_t expectedSeconds, float levelTimeMs);

// The bonus shown counting up from 0, one per program: it waits, then adds the frame time x 5
// in ticks at least 50 ms apart until the whole bonus shows.
struct BonusCountUp {
  static constexpr float kDelayMs = 700.0f;
  static constexpr float kTickMs = 50.0f;

  bool running = false;
  std::uint8_t phase = 0;  // 0 waiting, 1 counting
  float delayTimer = 0.0f;
  float tickTimer = 0.0f;
  std::int32_t bonus = 0;
  std::int32_t shown = 0;
  char baseText[256] = {};

  // A new count, without a bonus and not running until one is given: waiting, both timers
  // at 0, nothing shown yet.
  void Restart();
  // One frame of dt ms while running; true when a tick changed the shown bonus.
  bool Advance(float dt);
};

extern BonusCountUp GlobalBonusCountUp;
