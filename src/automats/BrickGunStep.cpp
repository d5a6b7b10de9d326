// The plasma guns' step: the cooldown runs out, the muzzle flash goes, and while shots are
// pending the fixed gun fires along its barrel; the aiming gun first picks the nearest
// stone body, turns its barrel towards it and fires once it points there.
#include <algorithm>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/BrickMachinerySteps.h"
#include "automats/BulletData.h"
#include "automats/StartedObject.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"

namespace {

constexpr float kFixedGunReload = -200.0f;
constexpr float kAimingGunReload = -1500.0f;
// The muzzle flash (frame 1) shows until the cooldown has risen past these.
constexpr float kFixedGunFlashEnd = -100.0f;
constexpr float kAimingGunFlashEnd = -1400.0f;
constexpr float kTurnRate = 0.003f;  // per ms, each component of the barrel's direction
constexpr float kAimedWithin = 0.03f;
constexpr float kMuzzleDistance = 8.5f;

bool IsAimingGun(const CZR_GameObject* gun) { return (gun->Block()->flags & OBJF_AIMING_GUN) != 0; }

bool HasNoTarget(const CVector4& target) { return target.x == 0.0f && target.y == 0.0f && target.z == 0.0f; }

// The position of the nearest owned body of material "Stone" (the first of equals); false
// when the world has none.
bool NearestStone(const CZR_GameMainFrame& frame, const CVector4& from, CVector4& found) {
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  const std::int32_t stone = frame.m_Materials[kMaterialStone];
  bool any = false;
  float best = 0.0f;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body || !body->GetOwner() || !body->m_pMaterial) continue;
    if (static_cast<std::int32_t>(body->m_pMaterial->m_index) != stone) continue;
    const float distance = body->m_pPosition->Distance(from);
    if (!any || distance < best) {
      any = true;
      best = distance;
      found = *body->m_pPosition;
    }
  }
  return any;
}

// Each component of the barrel's direction moves towards the aim by at most the step, so
// that it comes to rest on it whatever the frame time.
float StepTowards(float value, float goal, float step) {
  return value > goal ? std::max(goal, value - step) : std::min(goal, value + step);
}

// Turns the barrel (the first row) towards the aim direction about the gun's axis; true
// once it points there.
bool TurnBarrel(CMatrix4& matrix, const BrickData& data, float ms) {
  CVector4& barrel = matrix.Row(0);
  for (int i = 0; i < 3; ++i) {
    barrel.Component(i) = StepTowards(barrel.Component(i), data.aimDirection.Component(i), ms * kTurnRate);
  }
  barrel.Normalize();
  CVector4 side = barrel.Cross(data.axis);
  matrix.Row(2) = side.Normalize();
  matrix.Row(1) = matrix.Row(2).Cross(barrel);
  return barrel.Cross(data.aimDirection).Length() < kAimedWithin;
}

void Fire(CZR_GameObject* gun, BrickData& data, const CVector4& direction) {
  const bool aiming = IsAimingGun(gun);
  --data.shotsPending;
  data.gunCooldown = aiming ? kAimingGunReload : kFixedGunReload;
  const CVector4 muzzle = *data.body->m_pPosition + direction * kMuzzleDistance;
  const float at[3] = {muzzle.x, muzzle.y, muzzle.z};
  if (CZR_GameObject* shot = CreateStarted(gun->m_pFrame, WellKnownIds.Ob_Bulet, at))
    MarkPlasmaShot(shot, direction);
  gun->m_frameIndex = 1;
  if (aiming) {
    data.aimed = false;
    data.aimTarget.Zero();
  }
}

// The aiming gun's turn of this frame; true when it may fire.
bool Aim(CZR_GameObject* gun, BrickData& data, float ms) {
  if (HasNoTarget(data.aimTarget)) {
    CVector4 target;
    if (!gun->m_pFrame->m_pWorld || !NearestStone(*gun->m_pFrame, *data.body->m_pPosition, target)) return false;
    data.aimTarget = target;
    data.aimDirection = target - *data.body->m_pPosition;
    data.aimDirection.w = 0.0f;
    data.aimDirection.Normalize();
    return false;
  }
  if (!data.aimed) data.aimed = TurnBarrel(*data.body->m_pMatrix, data, ms);
  return data.aimed;
}

}  // namespace

void RunGunStep(CZR_GameObject* gun, BrickData& data, float ms) {
  const bool aiming = IsAimingGun(gun);
  if (data.gunCooldown < 0.0f) data.gunCooldown += ms;
  if (gun->m_frameIndex != 0 && data.gunCooldown > (aiming ? kAimingGunFlashEnd : kFixedGunFlashEnd)) {
    gun->m_frameIndex = 0;
  }
  if (data.shotsPending <= 0 || data.gunCooldown < 0.0f || !data.body) return;
  if (!aiming) {
    Fire(gun, data, data.body->m_pMatrix->Row(0).Negate());
  } else if (Aim(gun, data, ms)) {
    // Fired along the barrel it has just turned towards the target.
    CVector4 direction = data.body->m_pMatrix->Row(0);
    direction.w = 0.0f;
    Fire(gun, data, direction);
  }
}
