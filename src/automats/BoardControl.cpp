// The paddle in play: steering by joystick, arrow keys and mouse, the held balls, recoil,
// bob and roll, the magnet, the racket's ends and width, and the weapon's cooldown.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "automats/Automat_Board.h"
#include "automats/BoardParts.h"
#include "automats/BoardWeapon.h"
#include "physics/PhysBody.h"
#include "platform/win32/win32.h"

namespace {

constexpr std::int32_t kJoystickDeadZone = 100;
constexpr std::int32_t kJoystickLeastDeflection = 200;
constexpr std::int32_t kJoystickSlowY = 300;  // pulled back: half speed; pushed: 1.5 times
constexpr std::uint32_t kJoystickIncreasePeriodMs = 33;
constexpr float kJoystickMaxAcceleration = 4.0f;
constexpr float kKeyMaxAcceleration = 4.3f;
constexpr float kKeyAccelerationAfterMs = 50.0f;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr std::int32_t kMouseMotionLimit = 80;
constexpr float kRecoilEndPhase = 3.14f;

BoardData& Data(CZR_GameObject* object) { return *static_cast<BoardData*>(object->m_pAutomatData); }

float Accelerated(float acceleration, float limit) {
  return std::min(acceleration + 0.2f / acceleration, limit);
}

void SteerByJoystick(const CZR_DirectInput& input, float& x, float ms) {
  std::int32_t jx = input.m_JoystickX;
  const std::int32_t jy = input.m_JoystickY;
  if (std::abs(jx) <= kJoystickDeadZone) {
    BoardJoystickAcceleration = 1.0f;
    return;
  }
  const float factor = jy >= kJoystickSlowY ? 0.5f : jy <= -kJoystickSlowY ? 1.5f : 1.0f;
  if (std::abs(jx) < kJoystickLeastDeflection) jx = jx <= 0 ? -kJoystickLeastDeflection : kJoystickLeastDeflection;
  x += static_cast<float>(jx) * BoardJoystickAcceleration * factor * ms * 0.00014f;
  // System time, so that the acceleration grows at the same pace whatever the frame rate;
  // the unsigned difference stays right when the clock wraps.
  const std::uint32_t now = timeGetTime();
  if (now - BoardJoystickIncreaseTime > kJoystickIncreasePeriodMs) {
    BoardJoystickAcceleration = Accelerated(BoardJoystickAcceleration, kJoystickMaxAcceleration);
    BoardJoystickIncreaseTime = now;
  }
}

void SteerByKeys(const CZR_InputManager& input, float& x, float ms) {
  const bool left = input.m_Keys[kKeyLeft] != 0;
  const bool right = input.m_Keys[kKeyRight] != 0;
  if (!left && !right) {
    BoardKeyTime = 0.0f;
    BoardKeyAcceleration = 1.0f;
    return;
  }
  BoardKeyTime += ms;
  if (BoardKeyTime > kKeyAccelerationAfterMs) {
    BoardKeyAcceleration = Accelerated(BoardKeyAcceleration, kKeyMaxAcceleration);
  }
  const float step = right ? 0.1f : -0.1f;
  x += BoardKeyAcceleration * step * ms;
}

// With the camera option the right mouse button turns the camera: the mouse does not
// steer, and the paddle is left where the other inputs put it for this frame.
bool MouseTurnsCamera(const CZR_GameMainFrame& frame) {
  return frame.V_Check_Camera && frame.m_pInputManager && frame.m_pInputManager->GetMouseButton(1);
}

void SteerByMouse(const CZR_GameMainFrame& frame, CZR_GameObject* object, float& x) {
  if (frame.m_pDInput) {
    const std::int32_t mx = std::clamp(frame.m_pDInput->m_MouseMotion[0], -kMouseMotionLimit, kMouseMotionLimit);
    if (mx != 0) x += static_cast<float>(mx) * 0.5f;
  }
  if (x > kBoardMaxX) x = kBoardMaxX;
  if (x < kBoardMinX) x = kBoardMinX;
  if (CPhysBody* body = Data(object).body) {
    const float* position = object->Block()->position;
    body->SetPosition(position[0], position[1], position[2], 1.0f);
  }
}

void Steer(CZR_GameObject* object, float ms) {
  const CZR_GameMainFrame& frame = *object->m_pFrame;
  float& x = object->Block()->position[0];
  if (frame.m_pDInput) SteerByJoystick(*frame.m_pDInput, x, ms);
  if (frame.m_pInputManager) SteerByKeys(*frame.m_pInputManager, x, ms);
  if (!MouseTurnsCamera(frame)) SteerByMouse(frame, object, x);
}

// The held balls ride on the paddle: each runs its update once more after the paddle moved.
void UpdateHeldBalls(const CZR_GameMainFrame& frame, float ms) {
  if (!frame.BallList) return;
  for (std::uint16_t i = 0; i < frame.BallList->m_nCount; ++i) {
    CZR_GameObject* ball = frame.BallList->m_ppItems[i];
    if (ball && ball->m_state == 1) ball->CallUpdate(ms);
  }
}

// A rebound pushes the paddle back by up to 2 along +z; it is back on its line 314 ms later.
void Recoil(CZR_GameObject* object, BoardData& data, float ms) {
  data.recoilPhase += ms * 0.01f;
  PlaceBoardMarker(*object);
  object->Block()->position[2] =
      data.recoilPhase < kRecoilEndPhase ? kBoardLineZ + 2.0f * std::sin(data.recoilPhase) : kBoardLineZ;
}

void Bob(CZR_GameObject* object, BoardData& data, float ms) {
  data.bobClock += ms;
  object->Block()->position[1] = data.homePosition[1] + 0.3f * std::sin(data.bobClock * 0.005f);
}

void ShowMagnet(const CZR_GameObject& object) {
  ShowBoardMagnet(object);
  CZR_GameObject* magnet = BoardChildObject(object, kBoardMagnet);
  CZR_GameObject* right = BoardChildObject(object, kBoardRightEnd);
  if (magnet && right) magnet->m_scale[0] = (right->Block()->position[0] + 10.0f) * 0.04f;
}

void MoveToward(float& x, float target, float v) {
  if (x < target) {
    x += v;
  } else if (x > target) {
    x -= v;
  }
}

// How far each end stands beyond its template offset in a racket mode; none for a mode
// the paddle does not know.
std::optional<float> EndSpread(std::uint16_t mode) {
  switch (mode) {
    case kRacketNarrow: return -3.0f;
    case kRacketNormal: return 0.0f;
    case kRacketWide: return 2.0f;
    case kRacketWidest: return 4.0f;
    default: return std::nullopt;
  }
}

// The ends glide towards the offsets of the racket mode, slowing to a creep near them.
void MoveEnds(const CZR_GameObject& object, const BoardData& data, float ms) {
  const std::optional<float> e0 = TemplateEndOffset(object, kBoardLeftEnd);
  const std::optional<float> e1 = TemplateEndOffset(object, kBoardRightEnd);
  const std::optional<float> spread = EndSpread(data.RacketMode);
  CZR_GameObject* left = BoardChildObject(object, kBoardLeftEnd);
  CZR_GameObject* right = BoardChildObject(object, kBoardRightEnd);
  if (!e0 || !e1 || !spread || !left || !right) return;
  const float leftTarget = *e0 - *spread;
  const float rightTarget = *e1 + *spread;
  float& leftX = left->Block()->position[0];
  float& rightX = right->Block()->position[0];
  float v = std::min(0.0015f * ms, 0.1f);
  if (std::fabs(leftX - leftTarget) < 0.25f) v *= 0.01f;
  MoveToward(leftX, leftTarget, v);
  MoveToward(rightX, rightTarget, v);
}

// The racket's width from its ends, for the ball's rules.
void MeasureWidth(const CZR_GameObject& object) {
  CZR_GameObject* left = BoardChildObject(object, kBoardLeftEnd);
  CZR_GameObject* right = BoardChildObject(object, kBoardRightEnd);
  float* width = BoardWidthValue(object);
  if (!left || !right || !width) return;
  float leftWorld[3];
  float rightWorld[3];
  left->GetWorldPosition(leftWorld);
  right->GetWorldPosition(rightWorld);
  *width = rightWorld[0] - leftWorld[0] + 20.0f;
}

}  // namespace

void Automat_Board::OnControl(CZR_GameObject* object, float ms) {
  BoardData& data = Data(object);
  if (object->m_pFrame) {
    Steer(object, ms);
    UpdateHeldBalls(*object->m_pFrame, ms);
  }
  Recoil(object, data, ms);
  Bob(object, data, ms);
  ShowMagnet(*object);
  MoveEnds(*object, data, ms);
  MeasureWidth(*object);
  if (WeaponCooldown < 0.0f) WeaponCooldown += ms;
  RunBoardWeapon(object, ms);
  object->Block()->angles[2] = 0.05f * std::sin(data.bobClock * 0.0022222223f);
}
