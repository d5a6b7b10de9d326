/*
 * Builds the result screens' strings and time bonus, and steps a count-up that stands still until
 * running is set after Restart.
 */
#include "forms/ZR_ResultTexts.h"

BonusCountUp GlobalBonusCountUp;

void JoinText(const char* message, const std::string& tail, char* out, std::size_t size) {
  const std::string text = std::string(message ? message : "") + tail;
  const std::size_t length = text.size() < size ? text.size() : size - 1;
  text.copy(out, length);
  out[length] = '\0';
}

std::int32_t TimeBonus(std::int32_t expectedSeconds, float levelTimeMs) {
  return (expectedSeconds - static_cast<std::int32_t>(levelTimeMs * 0.001f)) * 20;
}

void BonusCountUp::Restart() {
  running = false;
  bonus = 0;
  phase = 0;
  delayTimer = 0.0f;
  tickTimer = 0.0f;
  shown = 0;
}

bool BonusCountUp::Advance(float dt) {
  if (!running) return false;
  if (phase == 0) {
    delayTimer += dt;
    if (delayTimer > kDelayMs) phase = 1;
    return false;
  }
  tickTimer += dt;
  if (tickTimer < kTickMs) return false;
  tickTimer = 0.0f;
  // This frame's dt counts, not the time gathered: 16 ms frames tick on every fourth and add 80.
  // The clamp below trims the last overshoot.
  shown += static_cast<std::int32_t>(dt * 5.0f);
  if (shown > bonus) {
    shown = bonus;
    running = false;
  }
  return true;
}
