// The record of every projectile (Bulet_Automat): the paddle's pellets, bullets, shells and
// rockets, and the shots of the level's plasma guns, which fly as plain projectiles.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Vector4.h"

class CZR_ParticleSystem;

// What flies: the kind decides the flight rule.
enum BulletKind : std::int32_t {
  kBulletPlain = 0,  // pellet, bullet, shell, plasma shot
  kBulletRocket = 1,
  kBulletSmartRocket = 2,
  kBulletBigRocket = 3,
};

// The projectile's states.
inline constexpr std::int32_t kBulletFlying = 0;
inline constexpr std::int32_t kBulletFadingIn = 1;
inline constexpr std::int32_t kBulletFadingOut = 5;

struct BulletData : BodyAutomatData {
  // Flight direction of a plain projectile; the heading of a homing rocket.
  CVector4 direction{0.0f, 0.0f, 0.0f, 0.0f};
  // Set by a contact or a flight rule: the projectile ends at its next flight step.
  bool hit = false;
  // A plasma gun's shot flies at half the speed of the paddle's.
  bool slow = false;
  // Gun bullet or cannon shell: it falls under its own gravity and bounces.
  bool ballistic = false;
  float verticalSpeed = 0.0f;  // units per ms, of a ballistic projectile
  BulletKind kind = kBulletPlain;
  float speedFactor = 1.0f;  // grows while the big rocket dives
  CZR_ParticleSystem* trail = nullptr;  // the particle server's
  std::string trailName;
  // Rocket: fired from the paddle. Smart and big rocket: climbing, until the target is chosen.
  bool launched = false;
  CVector4 targetPoint{0.0f, 0.0f, 0.0f, 0.0f};
  // Smart and big rocket: fired; before it they ride on the paddle.
  bool fired = false;
  bool heavy = false;  // cannon shell
  CZR_GameObject* target = nullptr;  // the homing rocket's; not owned
  float spinAngle = 0.0f;  // radians, of a rolling shell
  bool rolling = false;    // the shell has touched the ground
};

// The projectile record of an object driven by Bulet_Automat, else null.
inline BulletData* BulletDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BulletData*>(object->m_pAutomatData) : nullptr;
}

// A started projectile sent off by a plasma gun along the direction, at the shots' slow speed.
void MarkPlasmaShot(CZR_GameObject* bullet, const CVector4& direction);

// One counter per trail effect; each grows at every trail made and is never reset, so that
// the trails' instance names stay unique.
extern std::uint32_t BulletTrailCounter;
extern std::uint32_t CannonTrailCounter;
extern std::uint32_t RocketTrailCounter;
extern std::uint32_t BigRocketTrailCounter;
