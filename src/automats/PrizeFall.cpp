// A prize's frame while it falls: the missed prize shrinking away, the flight to its
// landing point, the hops after it, the shadow on the ground, the turn about y and the
// catch test against the paddle.
#include <cmath>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/PrizeCatch.h"
#include "automats/PrizeData.h"
#include "automats/Prize_Automat.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kShadowFade = -0.001f;
constexpr float kShrinkRate = 0.01f;
constexpr float kLaneTolerance = 1.0f;
constexpr float kHopGravity = 0.00005f;
constexpr float kHopLift = 0.02f;
constexpr float kRunRateStep = 0.0002f;
constexpr float kRunRate = 0.02f;
constexpr float kHighestHop = 30.0f;
constexpr float kRebound = -0.8f;
constexpr float kMissedBeyondZ = 180.0f;
constexpr float kMissedBelowY = -20.0f;

float HalfHeight(const PrizeData& data) {
  return data.templateHeader ? data.templateHeader->boxSize[1] * 0.5f : 0.0f;
}

// Rows 0 to 2 from the base orientation turned by the yaw (when the prize spins) and
// scaled by the prize's own scale; the translation from the parameter block.
void Orient(CZR_GameObject* prize, PrizeData& data, float ms) {
  GameObjectBlock& block = *prize->Block();
  CMatrix4 turn = CMatrix4::Identity();
  if (data.spins) {
    block.angles[1] += data.spinRate * ms;
    RotYMatrix(turn, block.angles[1]);
  }
  const CMatrix4 oriented = data.baseOrientation.Multiply(turn);
  for (int row = 0; row < 3; ++row) prize->m_world.Row(row) = oriented.Row(row) * prize->m_scaleX;
  prize->m_world.Row(3).Set(block.position[0], block.position[1], block.position[2], 1.0f);
}

// True when the prize has shrunk away this frame.
bool Shrink(CZR_GameObject* prize, PrizeData& data, float ms) {
  CZR_GameObject* shadow = PrizeShadow(prize);
  if (shadow && shadow->m_pMaterial) shadow->m_pMaterial->material.Diffuse.a = kShadowFade * ms;
  prize->m_scaleX -= kShrinkRate * ms;
  if (prize->m_scaleX > 0.0f) return false;
  ForgetFallingPrize(prize, data);
  prize->DeactivateTree();
  return true;
}

void Fly(PrizeData& data, const float start[3]) {
  const CVector4& landing = data.landingPoint;
  if (std::fabs(start[0] - landing.x) < kLaneTolerance) data.velocity[0] = 0.0f;
  if (std::fabs(start[2] - landing.z) < kLaneTolerance) data.velocity[2] = 0.0f;
  const float dx = start[0] - landing.x;
  const float dy = start[1] - landing.y;
  const float dz = start[2] - landing.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) >= HalfHeight(data)) return;
  // Landed: from here it hops on towards the player.
  data.bouncing = true;
  data.gravity = kHopGravity;
  data.velocity[0] = 0.0f;
  data.velocity[1] = kHopLift;
  data.velocity[2] = static_cast<float>(crt::rand() % 100) * kRunRateStep + kRunRate;
}

void Hop(PrizeData& data, float* position) {
  if (position[1] > kHighestHop) position[1] = kHighestHop;
  if (position[1] < HalfHeight(data) && data.velocity[1] < 0.0f) data.velocity[1] *= kRebound;
}

void LayShadow(CZR_GameObject* prize, const float* position) {
  CZR_GameObject* shadow = PrizeShadow(prize);
  if (!shadow) return;
  shadow->UpdateWorldMatrix(shadow->m_world, false);
  shadow->m_world.Row(3).Set(position[0], 0.0f, position[2], 1.0f);
}

}  // namespace

void Prize_Automat::OnFall(CZR_GameObject* prize, float ms) {
  PrizeData* data = PrizeDataOf(prize);
  if (!data) return;
  if (data->missed) {
    Shrink(prize, *data, ms);
    Orient(prize, *data, ms);
    return;
  }
  float* position = prize->Block()->position;
  const float start[3] = {position[0], position[1], position[2]};
  data->velocity[1] -= data->gravity * ms;
  for (int axis = 0; axis < 3; ++axis) position[axis] += data->velocity[axis] * ms;
  if (data->bouncing) {
    Hop(*data, position);
  } else {
    Fly(*data, start);
  }
  LayShadow(prize, position);
  if (position[2] > kMissedBeyondZ || position[1] < kMissedBelowY) {
    data->missed = true;
    return;
  }
  Orient(prize, *data, ms);
  AdvanceSpriteFrame(prize, &data->frameClock, ms);
  if (IsPrizeCaught(*prize)) CatchPrize(prize, *data);
}
