// The flight of each kind of projectile, and how a projectile ends.

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_PtrArray.h"
#include "automats/BallRules.h"
#include "automats/BulletData.h"
#include "automats/BulletRules.h"
#include "automats/CreatureHooks.h"
#include "automats/Exploshion_Automat.h"
#include "automats/StartedObject.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"

namespace {

constexpr float kShakeMs = 500.0f;
constexpr float kRocketShake = 0.3f;
constexpr float kShellShake = 2.0f;
constexpr float kBigRocketShake = 6.0f;
constexpr float kShellBlastRadius = 25.0f;
constexpr float kBigRocketBlastRadius = 35.0f;
constexpr float kTargetHeight = 80.0f;
// A hovering smart rocket takes any target above this.
constexpr float kRetargetFloor = -5000.0f;
constexpr float kPlainSpeed = 0.2f;
constexpr float kSlowSpeed = 0.1f;
constexpr float kBulletGravity = 0.0001f;
constexpr float kBounce = -0.7f;
constexpr float kBulletFloor = 2.0f;
constexpr float kShellBounceHeight = 6.0f;
constexpr std::uint16_t kExplosionEvent = 2;

CVector4& Translation(CZR_GameObject* object) { return object->m_world.Row(3); }

// Alpha is only ever raised here, so a rocket fired before its fade-in finished becomes fully
// visible at once.
void AtLeastOpaque(CZR_GameObject* object) {
  if (object->m_pMaterial && object->m_pMaterial->material.Diffuse.a < 1.0f) object->m_pMaterial->material.Diffuse.a = 1.0f;
}

void TrailAt(const BulletData& data, const CVector4& at) {
  if (data.trail) data.trail->SetPosition(at.x, at.y, at.z);
}

bool LevelWon(const CZR_GameObject* object) { return object->m_pFrame && object->m_pFrame->m_bLevelWon; }

void WorldPosition(CZR_GameObject* object, CVector4& out) {
  float at[3];
  object->GetWorldPosition(at);
  out.Set(at[0], at[1], at[2], 1.0f);
}

// Each component of the heading moves by the step towards the same component of the aim.
void TurnToward(CVector4& heading, const CVector4& aim, float step) {
  // The step is not shortened near the aim: with a step of 0.048, a component at 0.50 aiming for
  // 0.52 goes to 0.548 and turns back next time. The result is not of unit length, so callers
  // normalize it before use.
  for (int axis = 0; axis < 3; ++axis) {
    float& c = heading.Component(axis);
    if (c < aim.Component(axis)) {
      c += step;
    } else if (c > aim.Component(axis)) {
      c -= step;
    }
  }
}

// There is no upper limit on z, unlike the box for plain projectiles, which ends at 170.
bool OutOfRocketBox(const CVector4& p) { return p.z < -5.0f || p.x < -5.0f || p.x > 165.0f || p.y < -5.0f || p.y > 200.0f; }
bool OutOfPlainBox(const CVector4& p) {
  return p.z > 170.0f || p.z < -5.0f || p.x < -5.0f || p.x > 165.0f || p.y < -5.0f || p.y > 160.0f;
}

// The first creature of the flyers' list that patrols the field, in play.
CZR_GameObject* PatrollingCreature(const CZR_GameMainFrame& frame) {
  const CPtrArray<CZR_GameObject>* flyers = frame.FlayEnemyList;
  if (!flyers) return nullptr;
  for (std::uint16_t i = 0; i < flyers->m_nCount; ++i) {
    CZR_GameObject* creature = flyers->m_ppItems[i];
    if (creature && CreaturePatrolsInPlay(creature)) return creature;
  }
  return nullptr;
}

void Aim(BulletData& data, const BodyTarget& target) {
  data.target = target.owner;
  data.targetPoint = target.position;
}

// Climbing above the target height, the smart rocket picks what it homes on.
void ChooseSmartTarget(CZR_GameObject* rocket, BulletData& data) {
  // The frame is used unchecked; FlySmartRocket returns early when there is none. A patrolling
  // creature wins over any zap target, and a zap target counts only if its body lies above height
  // 0.
  const CZR_GameMainFrame& frame = *rocket->m_pFrame;
  data.target = nullptr;
  if (CZR_GameObject* creature = PatrollingCreature(frame)) {
    data.target = creature;
    WorldPosition(creature, data.targetPoint);
  } else {
    const BodyTarget best = HighestZapTarget(frame, true);
    if (best.owner && best.position.y > 0.0f) Aim(data, best);
  }
  data.launched = false;
  // Homing starts from the direction the nose points now, so the rocket bends towards its target
  // over several steps instead of snapping round.
  data.direction = rocket->m_world.Row(2).Negate();
  // The caller tests the hit flag later in the same step, so a rocket that finds no target
  // explodes right away.
  if (!data.target) data.hit = true;
}

void ChooseBigRocketTarget(CZR_GameObject* rocket, BulletData& data) {
  const BodyTarget best = HighestBigRocketTarget(*rocket->m_pFrame);
  data.target = nullptr;
  if (best.owner && best.position.y > 0.0f) {
    Aim(data, best);
    data.targetPoint.y = 0.0f;
  }
}

void SetRotation(CMatrix4& world, const CVector4& x, const CVector4& y, const CVector4& z) {
  world.Row(0).Set3(x.x, x.y, x.z);
  world.Row(1).Set3(y.x, y.y, y.z);
  world.Row(2).Set3(z.x, z.y, z.z);
}

const CVector4 kAxisX{1.0f, 0.0f, 0.0f, 0.0f};

// The active target's point, steered to along the heading; the rocket flies along -Z.
void HomeSmart(CZR_GameObject* rocket, BulletData& data, float ms) {
  // Read again on every step, so a moving target is followed.
  WorldPosition(data.target, data.targetPoint);
  CVector4& position = Translation(rocket);
  CVector4 aim = data.targetPoint - position;
  aim.Normalize();
  TurnToward(data.direction, aim, ms * 0.003f);
  // The axes are rebuilt from the heading. For a heading of (0, 0, -1), z is (0, 0, 1), y is z
  // cross X = (0, 1, 0) and x is y cross z = (1, 0, 0), which is the unrotated pose. The last
  // product needs no normalizing because y and z are perpendicular unit vectors.
  CVector4 z = data.direction.Negate();
  z.Normalize();
  CVector4 y = z.Cross(kAxisX);
  y.Normalize();
  const CVector4 x = y.Cross(z);
  SetRotation(rocket->m_world, x, y, z);
  // Moving along the normalized z keeps the speed at 0.1 units per ms whatever the heading's
  // length: 1.6 units in a 16 ms step.
  position -= z * (ms * 0.1f);
}

void HomeBig(CZR_GameObject* rocket, BulletData& data, float ms) {
  float at[3];
  data.target->GetWorldPosition(at);
  // The aim is the ground point beneath the target, not the target itself.
  data.targetPoint.Set(at[0], 0.0f, at[2], 1.0f);
  CVector4& position = Translation(rocket);
  CVector4 aim = data.targetPoint - position;
  aim.Normalize();
  TurnToward(data.direction, aim, ms * 0.001f);
  // This rocket's nose is its +Y axis, so y takes the heading and the other two axes follow from
  // it. Diving along (0, -1, 0) gives z = (0, 0, -1) and x = (1, 0, 0).
  CVector4 y = data.direction;
  y.Normalize();
  CVector4 z = kAxisX.Cross(y);
  z.Normalize();
  const CVector4 x = y.Cross(z);
  SetRotation(rocket->m_world, x, y, z);
  // The factor grows by 1 per second from its initial 1. The dive thus begins at about 0.02 units
  // per ms, slower than the climb's 0.05, and passes that speed after 1.5 seconds.
  data.speedFactor += ms * 0.001f;
  position += y * (ms * 0.02f * data.speedFactor);
}

// A ballistic projectile falls, bounces off the ground and a shell rolls once it has touched it.
void FlyBallistic(CZR_GameObject* bullet, BulletData& data, float ms) {
  CVector4& position = Translation(bullet);
  TrailAt(data, position);
  if (data.rolling) {
    data.spinAngle -= ms * 0.005f;
    CMatrix4 spin;
    RotXMatrix(spin, data.spinAngle);
    // Only the three rotation rows are replaced; row 3 holds the position and must survive.
    for (int row = 0; row < 3; ++row) bullet->m_world.Row(row) = spin.Row(row);
  }
  data.verticalSpeed -= ms * kBulletGravity;
  position.y += data.verticalSpeed * ms;
  // Of the direction only z is used: height comes from the vertical speed, and x does not change.
  position.z += data.direction.z * ms * (data.heavy ? 0.05f : kPlainSpeed);
  const float bounceHeight = data.heavy ? kShellBounceHeight : kBulletFloor;
  // The test for falling matters: after a bounce the projectile may still be below the bounce
  // height while rising, and a second reversal would push it down again. A fall at -0.1 becomes a
  // rise at 0.07.
  if (position.y < bounceHeight && data.verticalSpeed < 0.0f) {
    data.verticalSpeed *= kBounce;
    if (data.heavy) data.rolling = true;
  }
  if (position.y < kBulletFloor) position.y = kBulletFloor;
}

}  // namespace

void ExplodeBullet(CZR_GameObject* bullet, BulletData& data, float shake, BlastSize size) {
  CZR_GameMainFrame* frame = bullet->m_pFrame;
  // Without a body there is no position for the blast, so the projectile just retires. This also
  // means a second call after retirement creates no second blast.
  if (data.body && frame) {
    const CVector4& at = *data.body->m_pPosition;
    const float position[3] = {at.x, at.y, at.z};
    CZR_GameObject* blast = CreateStarted(frame, NameId(frame, "Ob_ExploshionOfBrick.god"), position);
    if (blast && size == BlastSize::kShell) EnlargeExplosion(blast, kShellBlastRadius);
    if (blast && size == BlastSize::kBigRocket) EnlargeSlowFadingExplosion(blast, kBigRocketBlastRadius);
    CreateStarted(frame, NameId(frame, "Ob_ExploshionFlare.god"), position);
    PlayEvent(bullet, bullet->Block()->templateId, kObjectEvents, kExplosionEvent);
    ShakeCamera(frame, kShakeMs, shake);
  }
  // Comes last, because it destroys the body whose position the blast needed.
  RetireBullet(bullet, data);
}

void RetireBullet(CZR_GameObject* bullet, BulletData& data) {
  // The trail belongs to the particle server, so it is only told to stop emitting and is not
  // destroyed here.
  if (data.trail) data.trail->EnableEmission(false);
  if (data.body) data.body->Destroy();
  data.body = nullptr;
  bullet->DeactivateTree();
}

void FlyRocket(CZR_GameObject* rocket, BulletData& data, float ms) {
  // Until it is launched the rocket neither moves nor tests for a hit.
  if (!data.launched) return;
  CVector4& position = Translation(rocket);
  // The rocket flies towards -Z, so 4 units along +Z puts the trail behind it.
  TrailAt(data, position + CVector4{0.0f, 0.0f, 4.0f, 0.0f});
  AtLeastOpaque(rocket);
  position.z -= ms * 0.1f;
  position.y -= ms * 0.02f;
  // It sinks one unit for every five flown until it levels off at height 5. From height 10 that
  // takes 25 units of flight.
  if (position.y < 5.0f) position.y = 5.0f;
  if (OutOfRocketBox(position) || data.hit) ExplodeBullet(rocket, data, kRocketShake);
}

void FlySmartRocket(CZR_GameObject* rocket, BulletData& data, float ms) {
  AtLeastOpaque(rocket);
  if (!data.fired || !rocket->m_pFrame) return;
  CVector4& position = Translation(rocket);
  // The nose points along -Z of the rocket's own matrix, so the trail sits 3 units behind along +Z
  // and the climb subtracts z.
  const CVector4 z = rocket->m_world.Row(2);
  TrailAt(data, position + z * 3.0f);
  if (data.launched) {
    position -= z * (ms * 0.1f);
    if (position.y > kTargetHeight) ChooseSmartTarget(rocket, data);
  } else if (!data.target) {
    data.hit = true;
  } else if (!data.target->m_active) {
    // The target left play: the rocket hovers until another one exists.
    const BodyTarget best = HighestZapTarget(*rocket->m_pFrame, false);
    if (best.owner && best.position.y > kRetargetFloor) {
      Aim(data, best);
      // The heading restarts from the present nose direction, so the hovering rocket turns to its
      // new target gradually from the next step on.
      data.direction = rocket->m_world.Row(2).Negate();
    }
  } else {
    HomeSmart(rocket, data, ms);
  }
  // The branches above only set the flag; the explosion happens in one place after them, so the
  // rocket is not used again once it has ended.
  if (position.y < 0.0f || LevelWon(rocket)) data.hit = true;
  if (data.hit) ExplodeBullet(rocket, data, kRocketShake);
}

void FlyBigRocket(CZR_GameObject* rocket, BulletData& data, float ms) {
  AtLeastOpaque(rocket);
  if (!data.fired || !rocket->m_pFrame) return;
  CVector4& position = Translation(rocket);
  // Taken as a copy before any turning, because it also becomes the first heading of the dive when
  // the climb ends.
  const CVector4 y = rocket->m_world.Row(1);
  TrailAt(data, position - y * 4.0f);
  if (data.launched) {
    position += y * (ms * 0.05f);
    if (position.y > kTargetHeight) {
      ChooseBigRocketTarget(rocket, data);
      data.launched = false;
      data.direction = y;
      if (!data.target) data.hit = true;
    }
  } else {
    // Replacing a lost target comes before the null test, so a search that finds nothing ends the
    // rocket in this same step. The heading is kept, so the dive carries on smoothly towards the
    // new target.
    if (data.target && !data.target->m_active) ChooseBigRocketTarget(rocket, data);
    if (!data.target) {
      data.hit = true;
    } else {
      HomeBig(rocket, data, ms);
      // The aim lies at height 0, but the rocket goes off as soon as it is below 10.
      if (position.y < 10.0f) data.hit = true;
    }
  }
  if (LevelWon(rocket)) data.hit = true;
  if (data.hit) ExplodeBullet(rocket, data, kBigRocketShake, BlastSize::kBigRocket);
}

void FlyPlain(CZR_GameObject* bullet, BulletData& data, float ms) {
  CVector4& position = Translation(bullet);
  if (data.ballistic) {
    FlyBallistic(bullet, data, ms);
  } else {
    // With a unit direction and a 16 ms step this moves 3.2 units, or 1.6 for a slow shot.
    position += data.direction * (ms * (data.slow ? kSlowSpeed : kPlainSpeed));
  }
  // A hit and leaving the box are treated alike: a shell explodes in both cases, while lighter
  // projectiles vanish without a blast.
  if (!OutOfPlainBox(position) && !data.hit) return;
  if (data.heavy) {
    ExplodeBullet(bullet, data, kShellShake, BlastSize::kShell);
  } else {
    RetireBullet(bullet, data);
  }
}
