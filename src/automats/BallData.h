// The record of every ball (Automat_Ball) and the process-wide state the balls share.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Vector4.h"

class CZR_ParticleSystem;

inline constexpr float kBallStartSpeed = 73.0f;

struct BallData : BodyAutomatData {
  // The body (BodyAutomatData::body) exists only while the ball flies.
  bool needsBody = true;
  // Unit length, y = 0 and w = 0 once the ball has been launched.
  CVector4 direction{0.0f, 0.0f, 0.0f, 0.0f};
  // Offset from the paddle's centre at which the paddle places a new held ball.
  float heldOffset[3] = {7.0f, 0.0f, 0.0f};
  // Milliseconds held with the magnet off.
  float heldClock = 0.0f;
  // Units per second.
  float speed = kBallStartSpeed;
  float targetSpeed = kBallStartSpeed;
  bool fireLook = false;
  bool bigLook = false;
  bool armourLook = false;
  std::string fireTrailName;
  CZR_ParticleSystem* fireTrail = nullptr;  // the particle server's
  std::string speedTrailName;
  CZR_ParticleSystem* speedTrail = nullptr;  // the particle server's
  // A fire ball may blast a brick only while this is below 0.
  float blastCooldown = 0.0f;
  float spinAngle = 0.0f;
  // Lost at the next flight step, costing a life whatever other balls fly.
  bool doomed = false;
};

// The ball record of an object driven by Automat_Ball, else null.
inline BallData* BallDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BallData*>(object->m_pAutomatData) : nullptr;
}

// A ball with that look lost its looped sound while it played; the next ball with the same
// look starts it again.
extern bool BigLoopPending;
extern bool FireLoopPending;
extern bool ArmourLoopPending;

// Grow by one at each start of a ball and are never reset: they make trail names unique.
extern std::uint32_t FireTrailCounter;
extern std::uint32_t SpeedTrailCounter;

