/*
 * Runs a ball through its two states. OnHeld keeps it on the paddle without a physics body until
 * Launch gives it a direction; OnFlying gives it a body, copies the body's position back to the
 * object, and then applies the wall, loss and paddle rules in that order. MeetPaddle either turns
 * the ball back or returns it to the held state when the magnet is active. Direction, speeds,
 * looks and trails live in the ball's BallData, while the paddle is reached through the global
 * BoardObject.
 */
#include "automats/Automat_Ball.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_StartUpState.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/Automat_Board.h"
#include "automats/BrickData.h"
#include "physics/PhysBody.h"
#include "platform/crt/crt.h"

// The big and armour flags are raised in MeetPaddle when the magnet catches a ball with that look.
bool BigLoopPending = false;
bool FireLoopPending = false;
bool ArmourLoopPending = false;
// The counters number the trails, so that each ball's particle systems get names of their own.
std::uint32_t FireTrailCounter = 0;
std::uint32_t SpeedTrailCounter = 0;

namespace {

// Gap kept between the paddle and a held ball's edge.
constexpr float kHeldGap = 7.0f;
// The held ball may ride this far beyond the paddle's half width.
constexpr float kHeldOverhang = 3.0f;
// The target speed grows by this per ms up to kMaxRampSpeed; the speed follows it by
// kSpeedFollowRate per ms.
constexpr float kSpeedRampRate = 0.0006f;
constexpr float kMaxRampSpeed = 133.0f;
constexpr float kSpeedFollowRate = 0.05f;
// The speed trail shows above this target speed.
constexpr float kSpeedTrailSpeed = 132.5f;
// Lower than the speed at which the trail shows, so the trail is already at the ball when it
// appears: at 0.0006 per ms the target speed needs about 833 ms from 132 to 132.5.
constexpr float kSpeedTrailMoveSpeed = 132.0f;
constexpr float kFieldWidth = 160.0f;

float TemplateSize(const CZR_GameObject* object) {
  return object && object->m_pTemplate ? object->m_pTemplate->m_header.boxSize[0] : 0.0f;
}

void WorldPosition(const CZR_GameObject* object, float out[3]) {
  const CVector4& row = object->m_world.Row(3);
  out[0] = row.x;
  out[1] = row.y;
  out[2] = row.z;
}

// The x offset of the paddle's end (0 left, 1 right); 0 for a paddle without that child.
float PaddleEnd(CZR_GameObject* board, std::size_t index) {
  CZR_GameObject* end = AttachedChild(board, index);
  return end ? end->Block()->position[0] : 0.0f;
}

// Shrinks only the x and y axes of the matrix; the third axis and the translation row keep their
// values.
void ScaleLeadingRows(CMatrix4& matrix, float factor) {
  for (int row = 0; row < 2; ++row) matrix.Row(row).Set3(matrix.Row(row).x * factor, matrix.Row(row).y * factor,
                                                         matrix.Row(row).z * factor);
}

// The system's name is the effect plus the counter, such as SFX_FireBall.pts0. The name is handed
// back even when there is no particle server and the result is null. A new trail starts switched
// off.
CZR_ParticleSystem* CreateTrail(CZR_GameMainFrame* frame, const char* effect, std::uint32_t counter,
                                std::string& name) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s%u", effect, counter);
  name = buffer;
  if (!frame->m_pParticleSystemServer) return nullptr;
  CZR_ParticleSystem* trail =
      frame->m_pParticleSystemServer->Create(buffer, NameId(frame, effect), NameId(frame, "Effects"));
  SwitchTrail(trail, false);
  return trail;
}

// The direction depends only on where the ball sits relative to the paddle; without a paddle it
// goes straight to -z. The armour sound takes precedence over the big one, and the big one is left
// out while the fire look is on.
void Launch(CZR_GameObject* ball, BallData& data) {
  CZR_GameObject* board = BoardObject;
  const float dx = board ? ball->Block()->position[0] - board->Block()->position[0] : 0.0f;
  data.direction = LaunchDirection(dx, board ? PaddleEnd(board, 1) : 0.0f);
  data.heldClock = 0.0f;
  ball->m_state = kBallFlying;
  const ResourceID ballKey = ball->Block()->templateId;
  PlayEvent(ball, ballKey, kObjectEvents, 9);
  if (data.armourLook) {
    PlayEvent(ball, GlobalSoundKey, kGameEvents, 20, &ball->m_soundChannel);
  } else if (data.bigLook && !data.fireLook) {
    PlayEvent(ball, GlobalSoundKey, kGameEvents, 18, &ball->m_soundChannel);
  }
}

// The body is made from an unscaled matrix.
void RebuildUnscaled(CZR_GameObject* ball) {
  // The scale is 1 only while the matrix is built; the ball gets its own scale back at once.
  float saved[3];
  for (int axis = 0; axis < 3; ++axis) {
    saved[axis] = ball->m_scale[axis];
    ball->m_scale[axis] = 1.0f;
  }
  ball->UpdateWorldMatrix(ball->m_world, false);
  for (int axis = 0; axis < 3; ++axis) ball->m_scale[axis] = saved[axis];
}

// Limits the ball's x to the paddle's width plus the overhang and sets y and z outright: a paddle
// at x 80 with a half width of 15 allows 62 to 98. Between the limits x stays as it is, so the
// ball does not slide along when the paddle moves a little.
void RideOnPaddle(CZR_GameObject* ball, CZR_GameObject* board) {
  const float* p = board->Block()->position;
  const float halfWidth = TemplateSize(board) * board->m_scale[0] * 0.5f;
  const float radius = TemplateSize(ball) * ball->m_scale[0] * 0.5f;
  float* position = ball->Block()->position;
  if (position[0] > p[0] + kHeldOverhang + halfWidth) position[0] = p[0] + kHeldOverhang + halfWidth;
  if (position[0] < p[0] - kHeldOverhang - halfWidth) position[0] = p[0] - kHeldOverhang - halfWidth;
  position[1] = radius;
  position[2] = p[2] - (radius + kHeldGap);
}

// Neither step is clamped. At 16 ms the target grows by 0.0096 while the speed moves by 0.8, so
// the speed can swing around its target by up to a step.
void FollowSpeed(BallData& data, float ms) {
  if (data.targetSpeed < kMaxRampSpeed) data.targetSpeed += ms * kSpeedRampRate;
  if (data.speed < data.targetSpeed) {
    data.speed += ms * kSpeedFollowRate;
  } else if (data.speed > data.targetSpeed) {
    data.speed -= ms * kSpeedFollowRate;
  }
}

// The back wall and the two side walls; there is none on the paddle's side.
void ReboundFromWalls(CZR_GameObject* ball, BallData& data) {
  const float* position = ball->Block()->position;
  const float edge = 3.0f * ball->m_scale[0];
  CVector4& direction = data.direction;
  // Only a ball moving towards the wall is turned. One still beyond the edge at the next step, but
  // already on its way out, is left alone and does not flip back and forth.
  if (position[2] < edge && direction.z < 0.0f) {
    direction.z = -direction.z;
    PushAwayFromZero(direction.x);
    direction.Normalize();
    PlayEvent(ball, ball->Block()->templateId, kObjectEvents, 3);
  }
  if ((position[0] < edge && direction.x < 0.0f) || (position[0] > kFieldWidth - edge && direction.x > 0.0f)) {
    direction.x = -direction.x;
    PushAwayFromZero(direction.z);
    direction.Normalize();
    PlayEvent(ball, ball->Block()->templateId, kObjectEvents, 3);
  }
}

// A box test widened by the ball's radius, 3 at scale 1. With the paddle at z 170 such a ball
// meets it between z 160 and 173; on x the reach is 12 beyond each paddle end, plus the radius.
bool AtPaddle(const CZR_GameObject* ball, CZR_GameObject* board) {
  const float s3 = 3.0f * ball->m_scale[0];
  const float x = ball->m_world.Row(3).x;
  const float z = ball->m_world.Row(3).z;
  const float* p = board->Block()->position;
  return z - s3 < p[2] && p[2] - 7.0f < z + s3 && p[0] + PaddleEnd(board, 0) - 12.0f < x + s3 &&
         x - s3 < p[0] + PaddleEnd(board, 1) + 12.0f;
}

// Lets the magnet hold one ball at a time: while one is held, others rebound.
bool AnyBallHeld(const CZR_GameMainFrame* frame) {
  if (!frame->BallList) return false;
  for (std::uint16_t i = 0; i < frame->BallList->m_nCount; ++i) {
    const CZR_GameObject* other = frame->BallList->m_ppItems[i];
    if (other && other->m_state == kBallHeld) return true;
  }
  return false;
}

// True when the magnet caught the ball, which is then held.
bool MeetPaddle(CZR_GameObject* ball, BallData& data) {
  CZR_GameObject* board = BoardObject;
  // A ball already moving away is ignored. Since LaunchDirection points to -z, a rebound ends the
  // contact even if the ball still overlaps the paddle at the next step.
  if (!board || data.direction.z <= 0.0f || !AtPaddle(ball, board)) return false;
  CZR_GameMainFrame* frame = ball->m_pFrame;
  // With fire input given the ball rebounds instead of being caught, as OnHeld would launch it
  // again straight away.
  if (!FireInputGiven(frame) && MagnetActive && !AnyBallHeld(frame)) {
    // RideOnPaddle works on the block's position, so the place of the catch is copied there first.
    WorldPosition(ball, ball->Block()->position);
    if (!data.fireLook && frame->m_pMediaManager) frame->m_pMediaManager->StopChannel(&ball->m_soundChannel);
    if (data.bigLook) BigLoopPending = true;
    if (data.armourLook) ArmourLoopPending = true;
    PlayEvent(ball, GlobalSoundKey, kGameEvents, 21);
    ball->m_state = kBallHeld;
    BoardRecoil(board);
    return true;
  }
  PlayEvent(board, board->Block()->templateId, kObjectEvents, 1);
  // The incoming direction plays no part; the point of contact alone decides the rebound.
  data.direction = LaunchDirection(ball->m_world.Row(3).x - board->Block()->position[0], PaddleEnd(board, 1));
  BoardRecoil(board);
  return false;
}

// While held, the fire trail follows the ball even without the fire look; in flight it follows
// only with that look. The speed trail moves only in flight.
void MoveTrails(CZR_GameObject* ball, BallData& data, bool flying) {
  const CVector4& at = ball->m_world.Row(3);
  const float scale = ball->m_scale[0];
  if (flying && data.targetSpeed > kSpeedTrailMoveSpeed && data.speedTrail) {
    data.speedTrail->SetStartValues(scale * 18.0f, scale * 3.0f);
    data.speedTrail->SetPosition(at.x, at.y, at.z);
  }
  if (!flying && data.fireTrail) data.fireTrail->SetPosition(at.x, at.y, at.z);
  if (data.fireLook && data.fireTrail) {
    data.fireTrail->SetPosition(at.x, at.y, at.z);
    SetTrailSize(data.fireTrail, scale * 3.5f);
  }
}

}  // namespace

// An offset of 10 gives 4.667 - 1.667 = 3, and one of 16 gives 2. The line meets the constant part
// at 4, so the slope has no jump there.
float LaunchSlope(float offset) {
  const float a = std::fabs(offset);
  if (a <= 4.0f) return 4.0f;
  const float slope = a * -0.16666667f + 4.6666667f;
  return slope < kMinLaunchSlope ? kMinLaunchSlope : slope;
}

CVector4 LaunchDirection(float dx, float rightEnd) {
  // An end read from the archive at -7 or less would put the paddle's width at or below 0.
  const float width = rightEnd + 7.0f > 1.0f ? rightEnd + 7.0f : 1.0f;
  // With a right end of 13 the width is 20; dx 10 has slope 3, so x is 10 / 60 = 0.167 against z
  // -1 before normalising.
  CVector4 direction{dx / (width * LaunchSlope(dx)), 0.0f, -1.0f, 0.0f};
  direction.Normalize();
  return direction;
}

float BallHeldOffsetX(CZR_GameObject* ball) {
  const BallData* data = BallDataOf(ball);
  return data ? data->heldOffset[0] : BallData().heldOffset[0];
}

Automat_Ball::Automat_Ball(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kBallFlying] = &Automat_Ball::OnFlying;
  m_Handlers[kBallHeld] = &Automat_Ball::OnHeld;
}

void Automat_Ball::InitObject(CZR_GameObject* object) {
  BallData* data = PrepareData<BallData>(object);
  *data = BallData();
  Bind(object, data);
}

void Automat_Ball::StartObject(CZR_GameObject* object) {
  BallData* data = BallDataOf(object);
  if (!data) return;
  CZR_GameMainFrame* frame = object->m_pFrame;
  data->doomed = false;
  // The angles run from 0 to 3.13 radians, so neither sine is negative and the start direction
  // never points to -x or -z. Launch replaces it for a held ball.
  const int a = crt::rand() % 314;
  const int b = crt::rand() % 314;
  data->direction.Set(std::sin(static_cast<float>(b) * 0.01f), 0.0f, std::sin(static_cast<float>(a) * 0.01f), 0.0f);
  if (CZR_GameObject* marker = AttachedChild(object, 0)) {
    marker->Block()->flags |= OBJF_MATRIX_SET;
    ScaleLeadingRows(marker->m_world, 0.05f);
  }
  if (CZR_GameObject* shadow = AttachedChild(object, 1)) {
    // The shadow's matrix is built before its axes are shrunk; the flag then keeps the shrunken
    // matrix from being rebuilt.
    shadow->UpdateWorldMatrix(shadow->m_world, false);
    shadow->Block()->flags |= OBJF_MATRIX_SET;
    ScaleLeadingRows(shadow->m_world, 0.1f);
  }
  data->fireTrail = CreateTrail(frame, "SFX_FireBall.pts", FireTrailCounter, data->fireTrailName);
  data->speedTrail = CreateTrail(frame, "SFX_SpeedBall.pts", SpeedTrailCounter, data->speedTrailName);
  data->fireLook = data->bigLook = data->armourLook = false;
  StopSoundChannel(object);
  const ResourceID meshId = NameId(frame, "Ball.X");
  MeshRecord* mesh = meshId != kNoResource && frame->m_pResourceServer && frame->m_pResourceServer->MeshServer()
                         ? frame->m_pResourceServer->MeshServer()->GetMesh(meshId, false)
                         : nullptr;
  if (mesh) {
    // Both states get a record of their own, since the object owns its meshes.
    for (int state = 0; state < 2; ++state) object->m_pMeshes[state] = std::make_unique<MeshRecord>(*mesh);
  }
  // Counted up only after both trails are named, ready for the next ball.
  ++FireTrailCounter;
  ++SpeedTrailCounter;
  PlaceBallChildren(object, object->Block()->position);
}

void Automat_Ball::OnHeld(CZR_GameObject* object, float ms) {
  BallData* data = BallDataOf(object);
  if (!data) return;
  SwitchTrail(data->speedTrail, false);
  MoveTrails(object, *data, false);
  object->Block()->flags &= ~OBJF_BODY_MATRIX;
  if (CZR_GameObject* board = BoardObject) {
    RideOnPaddle(object, board);
    float at[3];
    WorldPosition(object, at);
    PlaceBallChildren(object, at);
    if (!MagnetActive) {
      data->heldClock += ms;
      if (data->heldClock >= kAutoLaunchMs) Launch(object, *data);
    }
    if (FireInputGiven(object->m_pFrame)) {
      Launch(object, *data);
      object->Block()->flags |= OBJF_BODY_MATRIX;
      RebuildUnscaled(object);
    }
  }
  // A held ball has no body. needsBody makes OnFlying create a new one at its first step after the
  // launch.
  if (data->body) {
    data->body->Destroy();
    data->body = nullptr;
    data->needsBody = true;
  }
  ApplySizeRule(object, *data, ms, false);
}

void Automat_Ball::OnFlying(CZR_GameObject* object, float ms) {
  BallData* data = BallDataOf(object);
  if (!data) return;
  if (data->blastCooldown >= 0.0f) data->blastCooldown -= ms;
  MoveTrails(object, *data, true);
  float at[3];
  WorldPosition(object, at);
  PlaceBallChildren(object, at);
  SwitchTrail(data->speedTrail, data->targetSpeed > kSpeedTrailSpeed);
  if (data->needsBody) CreateBallBody(object, *data);
  FollowSpeed(*data, ms);
  // The body leads in flight: its position is copied to the object before the wall and loss rules
  // read it.
  if (data->body) {
    const CVector4& position = *data->body->m_pPosition;
    float* block = object->Block()->position;
    block[0] = position.x;
    block[1] = position.y;
    block[2] = position.z;
  }
  ReboundFromWalls(object, *data);
  const float z = data->body ? data->body->m_pPosition->z : object->Block()->position[2];
  if (data->doomed || z > kBallLostZ) {
    LoseBall(object, *data);
    return;
  }
  // A caught ball is now held, so the size rule for flying balls no longer applies in this step.
  if (MeetPaddle(object, *data)) return;
  ApplySizeRule(object, *data, ms, true);
}
