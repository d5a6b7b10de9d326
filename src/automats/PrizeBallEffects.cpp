// The prize effects on the balls: fire, two more balls, armour, doom and speed.
#include <memory>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Ball.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/PrizeBallLooks.h"
#include "automats/PrizeEffects.h"
#include "platform/crt/crt.h"

namespace {

constexpr int kMostFireBalls = 3;
constexpr float kOutOfFieldZ = 500.0f;
constexpr float kBigScale = 1.5f;
constexpr float kNewBallLaunchFactor = 4.0f;

// A missing list counts as no balls, so a caller that finds a count above 0 may use BallList
// directly.
std::uint16_t BallCount(const CZR_GameMainFrame& frame) { return frame.BallList ? frame.BallList->m_nCount : 0; }

int BallsOnFire(CZR_GameMainFrame& frame) {
  int count = 0;
  EachBall(frame, [&count](CZR_GameObject*, BallData& data) { count += data.fireLook ? 1 : 0; });
  return count;
}

void Play(CZR_GameObject* ball, std::uint16_t event) {
  PlayEvent(ball, GlobalSoundKey, kGameEvents, event, &ball->m_soundChannel);
}

// The old sound is stopped first because Play hands over the same m_soundChannel for the new one.
void Ignite(CZR_GameObject* ball, BallData& data) {
  StopSoundChannel(ball);
  Play(ball, 19);
  SetBallOnFire(ball, data);
}

// With four balls or more, no more than three burn: the missing ones are drawn at random.
void IgniteSomeBalls(CZR_GameMainFrame& frame) {
  CPtrArray<CZR_GameObject>& balls = *frame.BallList;
  // With five balls and one burning, left starts at 2 and two more are lit. The inner loop redraws
  // until it meets an unlit ball, so it counts on one being there: SetBallsOnFire comes here only
  // with more than three balls, while at most three are to burn.
  for (int left = kMostFireBalls - BallsOnFire(frame); left > 0; --left) {
    for (;;) {
      CZR_GameObject* ball = balls.m_ppItems[crt::rand() % balls.m_nCount];
      BallData* data = BallDataOf(ball);
      if (!data || data->fireLook) continue;
      Ignite(ball, *data);
      break;
    }
  }
}

// The first burning ball in the list is preferred, and without one the source is drawn at random.
// The list must not be empty, since the draw takes a remainder by its count; AddTwoBalls checks
// that.
CZR_GameObject* SourceBall(CZR_GameMainFrame& frame) {
  CPtrArray<CZR_GameObject>& balls = *frame.BallList;
  for (std::uint16_t i = 0; i < balls.m_nCount; ++i) {
    const BallData* data = BallDataOf(balls.m_ppItems[i]);
    if (data && data->fireLook) return balls.m_ppItems[i];
  }
  return balls.m_ppItems[crt::rand() % balls.m_nCount];
}

// Before normalizing, x lies between -0.5 and 0.49 and z between -0.99 and 0, so the ball never
// heads towards positive z. If y is 0 and the draws are 50 and 0, the vector is zero and has no
// direction, so straight along negative z is used instead.
CVector4 RandomForwardDirection(float y) {
  CVector4 direction{static_cast<float>(crt::rand() % 100 - 50) * 0.01f, y, 0.0f, 0.0f};
  direction.z = -static_cast<float>(crt::rand() % 100) * 0.01f;
  direction.Normalize();
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) direction = {0.0f, 0.0f, -1.0f, 0.0f};
  return direction;
}

// Makes one ball at the source's place from a snapshot of its record. The order matters: the
// record is copied, links to the source's own things are cut, the ball is started, and then the
// fields the start may have changed are written again.
void CopyBall(CZR_GameMainFrame& frame, CZR_GameObject* source, const BallData& from) {
  CZR_GameObject* ball = frame.m_pGameObjectServer->CreateObject(WellKnownIds.Ball, nullptr, nullptr);
  BallData* data = BallDataOf(ball);
  // A created object without ball data is left out of BallList, so the count does not grow.
  if (!data) return;
  frame.BallList->Add(ball);
  const CVector4& at = source->m_world.Row(3);
  ball->Block()->position[0] = at.x, ball->Block()->position[1] = at.y, ball->Block()->position[2] = at.z;
  ball->m_world.Row(3).Set3(at.x, at.y, at.z);
  *data = from;
  // The copied record still names the source's trails and body. They are cleared before
  // StartObject, or both balls would work on the same ones.
  data->fireTrailName.clear();
  data->fireTrail = nullptr;
  data->speedTrailName.clear();
  data->speedTrail = nullptr;
  data->body = nullptr;
  if (ball->m_pAutomat) ball->m_pAutomat->StartObject(ball);
  // Written after StartObject so that these values hold whatever the start did to the record.
  data->needsBody = true;
  data->body = nullptr;
  data->bigLook = from.bigLook;
  if (ArmourBallActive) {
    GiveBallAppearance(ball, BallAppearance::kArmour);
    data->armourLook = true;
  }
  if (from.fireLook && BallsOnFire(frame) < kMostFireBalls) {
    SetBallOnFire(ball, *data);
  } else {
    data->fireLook = from.fireLook;
  }
  data->direction = RandomForwardDirection(from.direction.y);
  // A copy of a held ball does not stay on the paddle: LaunchHeldBall replaces the random
  // direction just set with one taken from the ball's world position. Other copies keep the random
  // direction and take over the source's state.
  if (source->m_state == kBallHeld) {
    LaunchHeldBall(ball, *data, kNewBallLaunchFactor);
  } else {
    if (ball->m_scale[0] >= kBigScale && data->bigLook && !data->armourLook && !data->fireLook) Play(ball, 18);
    if (data->armourLook) Play(ball, 20);
    if (data->fireLook) Play(ball, 19);
    ball->m_state = source->m_state;
  }
  for (int axis = 0; axis < 3; ++axis) ball->m_scale[axis] = source->m_scale[axis];
}

}  // namespace

// Armour is taken off before any ball is lit, because the normal appearance it restores would
// otherwise replace the fire one.
void SetBallsOnFire(CZR_GameMainFrame& frame) {
  StopGameEvent(frame, 20);
  if (ArmourBallActive) {
    EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
      GiveBallAppearance(ball, BallAppearance::kNormal);
      data.armourLook = false;
      StopSoundChannel(ball);
    });
    ArmourBallActive = 0;
  }
  if (BallCount(frame) <= kMostFireBalls) {
    EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
      // A ball already burning keeps its sound playing, but its look is still applied again, since
      // removing the armour may have just reset it.
      if (!data.fireLook) {
        StopSoundChannel(ball);
        Play(ball, 19);
      }
      SetBallOnFire(ball, data);
    });
  } else {
    IgniteSomeBalls(frame);
  }
  const ResourceID fire = PrizeTemplate(PrizeKind::kFireBall);
  if (CZR_GameObject* shown = FindPrizeFrame(&frame, fire)) {
    // A frame already on show has its time refilled instead of a second one being made.
    PrizeFrameDataOf(shown)->remaining = kFireBallSeconds;
  } else if (PrizeFrameData* made = PrizeFrameDataOf(CreatePrizeFrame(&frame, fire, kFireBallSeconds))) {
    made->watchesFireBalls = true;
  }
  EndPrizeFrame(&frame, PrizeTemplate(PrizeKind::kBallAmmo));
  EachBall(frame, [](CZR_GameObject* ball, BallData&) {
    if (!ball->m_pMaterial) return;
    // Red, green and blue go back to full while alpha keeps its value.
    D3DCOLORVALUE& diffuse = ball->m_pMaterial->material.Diffuse;
    diffuse.r = diffuse.g = diffuse.b = 1.0f;
  });
}

void AddTwoBalls(CZR_GameMainFrame& frame) {
  const std::uint16_t count = BallCount(frame);
  if (count == 0 || count >= kMostBalls || !frame.m_pGameObjectServer) return;
  CZR_GameObject* source = SourceBall(frame);
  const BallData* from = BallDataOf(source);
  if (!from) return;
  // Both new balls start from this one snapshot of the source's record.
  const BallData copy = *from;
  // The limit is tested before each ball, so with one place left only one is made.
  for (int made = 0; made < 2 && BallCount(frame) < kMostBalls; ++made) CopyBall(frame, source, copy);
}

// The flag outlasts this call: CopyBall reads it to armour later balls, and SetBallsOnFire clears
// it.
void ArmourBalls(CZR_GameMainFrame& frame) {
  ArmourBallActive = 1;
  ShowPrizeFrame(&frame, PrizeTemplate(PrizeKind::kBallAmmo), kBallAmmoSeconds);
  EndPrizeFrame(&frame, PrizeTemplate(PrizeKind::kFireBall));
  StopGameEvent(frame, 18);
  EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
    SwitchTrail(data.fireTrail, false);
    data.fireLook = false;
    GiveBallAppearance(ball, BallAppearance::kArmour);
    // Tested before armourLook is set below, so a ball already armoured does not restart its
    // sound. A held ball gets the look in silence, and LaunchHeldBall starts the sound when it
    // flies.
    if (!data.armourLook && ball->m_state != kBallHeld) {
      StopSoundChannel(ball);
      Play(ball, 20);
    }
    data.armourLook = true;
  });
}

void DoomBalls(CZR_GameMainFrame& frame) {
  if (BallCount(frame) == 0) return;
  CZR_GameObject* first = frame.BallList->m_ppItems[0];
  // Only the first ball is marked doomed, though each ball with a record is moved to z 500 below.
  if (BallData* data = BallDataOf(first)) data->doomed = true;
  first->m_state = kBallFlying;
  EachBall(frame, [](CZR_GameObject* ball, BallData&) { ball->m_world.Row(3).z = kOutOfFieldZ; });
}

void SetBallsTargetSpeed(CZR_GameMainFrame& frame, float speed) {
  // Only the target is written here; the ball's direction and state stay as they are.
  EachBall(frame, [speed](CZR_GameObject*, BallData& data) { data.targetSpeed = speed; });
}
