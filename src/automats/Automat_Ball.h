// The behaviour of every ball: held on the paddle (state 1) until it is launched, or flying
// (state 0) as a sphere of the physics world whose velocity the ball dictates at every step.
// Its own rules return it from the three walls and the paddle; its contact callbacks return
// it from bricks and creatures. Losing the last ball costs a life.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Vector4.h"

class CPhysBody;

inline constexpr int kBallFlying = 0;
inline constexpr int kBallHeld = 1;
// A held ball launches itself after this long with the magnet off.
inline constexpr float kAutoLaunchMs = 15000.0f;
// A ball is lost beyond this z.
inline constexpr float kBallLostZ = 190.0f;

class Automat_Ball : public CFiniteAutomat {
 public:
  explicit Automat_Ball(CZR_GameMainFrame* owner);

  // A cleared BallData, bound, in state 0, needing a body.
  void InitObject(CZR_GameObject* object) override;
  // Random start direction, the children's matrices, the two trails, no looks, the ball mesh.
  void StartObject(CZR_GameObject* object) override;

  static void OnFlying(CZR_GameObject* object, float ms);
  static void OnHeld(CZR_GameObject* object, float ms);
};

// The slope factor of the launch and paddle-rebound rule: 4 within 4 units of the centre,
// then falling by 1/6 per unit. It would reach 0 at 28 and turn negative beyond, which would
// divide by zero or throw the ball back over the paddle; it is held at its value for 27.
float LaunchSlope(float offset);
inline constexpr float kMinLaunchSlope = 14.0f / 3.0f - 27.0f / 6.0f;

// The direction a ball leaves the paddle with: always towards -z, the more sideways the
// further dx (ball x minus paddle x) is from the centre; rightEnd is the x offset of the
// paddle's right end.
CVector4 LaunchDirection(float dx, float rightEnd);

// The x offset from the paddle's centre at which the paddle places a new held ball; 7 for
// an object that is no ball.
float BallHeldOffsetX(CZR_GameObject* ball);

// The force callback of a ball's body: the velocity from the ball's direction and speed,
// the spin of the fire and armour looks or the roll, the sphere's radius from the scale.
void OnBallForce(CPhysBody* body);
