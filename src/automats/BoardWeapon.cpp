// The paddle's fire step: the mounted model follows the paddle, and each kind's shot.
#include "automats/BoardWeapon.h"

#include <algorithm>
#include <cfloat>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Board.h"
#include "automats/Automat_weapon.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/BulletData.h"
#include "automats/BulletRules.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

constexpr std::uint16_t kShotEvent = 10;
constexpr int kPellets = 7;
// Cooldowns are set below zero by a shot, and Ready refuses the next one until WeaponCooldown is
// back at 0 or above. The gun's -350 therefore needs about a third of the recovery of the -1000
// kinds.
constexpr float kCaseShotCooldown = -1000.0f;
constexpr float kGunCooldown = -350.0f;
constexpr float kRocketCooldown = -1000.0f;
constexpr float kCannonCooldown = -1000.0f;
// Compared with the dot product of two unit vectors, so it is the cosine of the cone's half angle:
// 0.98 is about 11.5 degrees.
constexpr float kPelletAimCone = 0.98f;
// A body nearer than this was chosen as a pellet's target.
constexpr float kChosenDistance = 70000.0f;
constexpr float kShellVerticalSpeed = 0.015f;
constexpr float kGunSpin = 0.01f;
constexpr float kCannonSpin = 0.03f;

struct Offset {
  float x, y, z;
};

// How each kind's model stands on the paddle: at its block position, or at its world
// translation for the rockets, whose body drives their matrix.
struct Mount {
  Offset offset;
  bool worldTranslation;
};

// The default covers the big rocket. PlaceModel returns early for kWeaponNone, so an empty mount
// does not get here.
Mount MountOf(std::uint16_t kind) {
  switch (kind) {
    case kWeaponCaseShot: return {{0.0f, 6.0f, 5.0f}, false};
    case kWeaponGun: return {{0.0f, 6.0f, 9.0f}, false};
    case kWeaponRocket: return {{0.0f, 5.0f, 7.0f}, true};
    case kWeaponSmartRocket: return {{0.0f, 5.0f, 9.0f}, true};
    case kWeaponCannon: return {{0.0f, 6.0f, 10.0f}, false};
    default: return {{0.0f, 5.0f, 7.0f}, true};
  }
}

const char* LogLine(std::uint16_t kind) {
  switch (kind) {
    case kWeaponCaseShot: return "F: CASE_SHOT\n";
    case kWeaponGun: return "F: GUN\n";
    case kWeaponRocket: return "F: ROCKET\n";
    case kWeaponSmartRocket: return "F: SMART_ROCKET\n";
    case kWeaponCannon: return "F: CANON\n";
    default: return "F: BIG_ROCKET\n";
  }
}

CVector4 At(const float* p, Offset offset) { return {p[0] + offset.x, p[1] + offset.y, p[2] + offset.z, 1.0f}; }

// Runs on each weapon step before a shot is considered, so a rocket that is fired leaves from the
// paddle's current place. The world-translation branch writes row 3 alone and keeps the model's
// rotation.
void PlaceModel(CZR_GameObject* board, const BoardData& data) {
  CZR_GameObject* model = data.weaponObject;
  if (!model || data.WeaponKind == kWeaponNone) return;
  const Mount mount = MountOf(data.WeaponKind);
  const CVector4 at = At(board->Block()->position, mount.offset);
  if (mount.worldTranslation) {
    model->m_world.Row(3).Set(at.x, at.y, at.z, 1.0f);
  } else {
    float* position = model->Block()->position;
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
  }
}

// One charge spent; the last one takes the kind, the counter and the mounted object with it
// (the shot still leaves).
void SpendCharge(BoardData& data) {
  *data.weaponCharges -= 1.0f;
  // The test adds back the charge just taken, so the weapon ends on the shot that finds the
  // counter at 0, not on the one that brings it there. From 2, three shots leave 1, 0 and -1; the
  // third gives int(-1 + 1) = 0 and clears the kind and the counter. The rocket shots read
  // WeaponKind afterwards to decide whether to mount another.
  if (static_cast<int>(*data.weaponCharges + 1.0f) != 0) return;
  data.WeaponKind = kWeaponNone;
  data.weaponCharges = nullptr;
}

void EndWeapon(BoardData& data) {
  data.WeaponKind = kWeaponNone;
  data.weaponCharges = nullptr;
  // The state is set before the pointer is dropped, because the model can no longer be reached
  // through the paddle's data afterwards.
  if (data.weaponObject) data.weaponObject->m_state = kBoardDying;
  data.weaponObject = nullptr;
}

// Makes an object and writes its place and pitch into its block, but does not start it. Callers
// fill in any shot data first and then call Start. Null comes back without a server, without a
// template id or when the server makes nothing, so the result has to be checked.
CZR_GameObject* Create(CZR_GameMainFrame& frame, ResourceID templateId, const CVector4& at, float pitch = 0.0f) {
  if (!frame.m_pGameObjectServer || templateId == kNoResource) return nullptr;
  CZR_GameObject* object = frame.m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
  if (!object) return nullptr;
  float* position = object->Block()->position;
  position[0] = at.x;
  position[1] = at.y;
  position[2] = at.z;
  object->Block()->angles[0] = pitch;
  return object;
}

void Start(CZR_GameObject* object) {
  if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
}

void SpinBarrel(CZR_GameObject* model, float speed) {
  if (WeaponModelData* data = WeaponModelDataOf(model)) data->spinSpeed = speed;
}

// Stone bodies count whoever owns them. Bodies of the order material count unless their owner's
// brick data marks them undestroyable, and an owner without brick data still counts. The owner is
// cast unchecked, so the caller must have ruled out a null one.
bool IsPelletTarget(const CZR_GameMainFrame& frame, const CPhysBody& body) {
  const auto material = body.m_pMaterial ? static_cast<std::int32_t>(body.m_pMaterial->m_index) : -1;
  if (material == frame.m_Materials[kMaterialStone]) return true;
  if (material != frame.m_Materials[kMaterialOrder]) return false;
  const BrickData* brick = BrickDataOf(static_cast<CZR_GameObject*>(body.GetOwner()));
  return !(brick && brick->undestroyable);
}

// A pellet's aim: now and then the nearest brick ahead, inside a narrow cone that narrows
// further towards each brick chosen; else the random spread. It never flies towards the player.
CVector4 PelletDirection(const CZR_GameMainFrame& frame, const CVector4& origin) {
  // Starts straight ahead, towards negative z. Each chosen brick replaces this vector, so later
  // bodies are measured against the direction to that brick and the result depends on the order of
  // the world's body list.
  CVector4 aim{0.0f, 0.0f, -1.0f, 0.0f};
  float best = FLT_MAX;
  if (frame.m_pWorld) {
    const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
    for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
      const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
      if (!body || !body->GetOwner() || !IsPelletTarget(frame, *body)) continue;
      CVector4 toward = *body->m_pPosition - origin;
      const float distance = toward.Length();
      toward.Normalize();
      // The random draw is made just for bodies inside the cone and lets about one in three
      // through. The distance is tested last, so a nearer brick can be passed over while a farther
      // one is taken, and pellets of the same shot can pick different targets.
      if (toward.Dot(aim) > kPelletAimCone && crt::rand() % 3 == 2 && distance < best) {
        best = distance;
        aim = toward;
      }
    }
  }
  // If no body was chosen, best is still FLT_MAX and the random spread is used.
  CVector4 direction = best < kChosenDistance ? aim : RandomShotDirection();
  // Mirrors a direction with positive z, for example (0.3, 0, 0.2) becomes (0.3, 0, -0.2), so the
  // pellet keeps its sideways aim but flies away from the paddle.
  if (direction.z > 0.0f) direction.z = -direction.z;
  direction.w = 0.0f;
  return direction;
}

void FireCaseShot(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data) {
  data.recoilPhase = 0.0f;
  // The whole volley costs one charge, spent before any pellet exists, so pellets that cannot be
  // made are not refunded.
  SpendCharge(data);
  WeaponCooldown = kCaseShotCooldown;
  const CVector4 origin = At(board->Block()->position, {0.0f, 7.0f, 2.0f});
  for (int pellet = 0; pellet < kPellets; ++pellet) {
    const CVector4 direction = PelletDirection(frame, origin);
    CZR_GameObject* bullet = Create(frame, WellKnownIds.Ob_Bulet, origin);
    if (!bullet) continue;
    // The direction has to be in the shot data before Start hands the bullet to its automat.
    if (BulletData* shot = BulletDataOf(bullet)) shot->direction = direction;
    Start(bullet);
  }
}

void FireGun(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data) {
  data.recoilPhase = 0.0f;
  CZR_GameObject* model = data.weaponObject;
  SpendCharge(data);
  WeaponCooldown = kGunCooldown;
  // Unlike the case shot's pellets, the gun's single bullet does not look for a target: it is
  // marked ballistic, gets its trail and takes a random direction.
  if (CZR_GameObject* bullet = Create(frame, WellKnownIds.Ob_Bulet, At(board->Block()->position, {0.0f, 7.0f, 2.0f}))) {
    if (BulletData* shot = BulletDataOf(bullet)) {
      shot->ballistic = true;
      SwitchTrail(shot->trail, true);
      shot->direction = RandomShotDirection();
    }
    Start(bullet);
  }
  SpinBarrel(model, kGunSpin);
}

// The shell sounds the shot itself; null when none could be made.
CZR_GameObject* FireCannon(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data) {
  data.recoilPhase = 0.0f;
  CZR_GameObject* model = data.weaponObject;
  SpendCharge(data);
  WeaponCooldown = kCannonCooldown;
  CVector4 at = At(board->Block()->position, {0.0f, 10.0f, -5.0f});
  // Keeps the shell's start within x 6 to 154 even when the paddle is nearer the edge: a paddle at
  // x = 2 fires from x = 6.
  at.x = std::clamp(at.x, 6.0f, 154.0f);
  CZR_GameObject* shell = Create(frame, WellKnownIds.Ob_CannonBulet, at);
  if (shell) {
    if (BulletData* shot = BulletDataOf(shell)) {
      SwitchTrail(shot->trail, true);
      shot->ballistic = true;
      shot->heavy = true;
      shot->verticalSpeed = kShellVerticalSpeed;
      shot->direction = RandomShotDirection();
    }
    Start(shell);
  }
  SpinBarrel(model, kCannonSpin);
  return shell;
}

// The mounted rocket leaves the paddle; with charges left the next one is mounted.
void FireRocket(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data, BulletData& rocket) {
  CZR_GameObject* model = data.weaponObject;
  model->m_state = kBulletFlying;
  rocket.launched = true;
  SwitchTrail(rocket.trail, true);
  // The translation is saved because the identity matrix wipes it along with the mounted model's
  // rotation. PlaceModel has just put the rocket 5 above the paddle, so the extra 2 makes it leave
  // at 7 above.
  CVector4 translation = model->m_world.Row(3);
  model->m_world = CMatrix4::Identity();
  translation.y += 2.0f;
  model->m_world.Row(3) = translation;
  data.recoilPhase = 0.0f;
  SpendCharge(data);
  // The flying rocket must be let go of here, or PlaceModel would keep pulling it back to the
  // paddle.
  data.weaponObject = nullptr;
  if (data.WeaponKind == kWeaponNone) return;
  WeaponCooldown = kRocketCooldown;
  // The new rocket's block position is just its starting place: from the next step PlaceModel
  // holds its world translation at the mount offset. If it cannot be made, weaponObject stays null
  // and Ready has no rocket data to fire with.
  data.weaponObject = Create(frame, WellKnownIds.Ob_WeaponRocket, At(board->Block()->position, {0.0f, 7.0f, 4.0f}), 0.5f);
  if (data.weaponObject) Start(data.weaponObject);
}

// Works as FireRocket does, but also sets fired and leaves the model's matrix as it was mounted.
// After the last charge it returns before touching the cooldown.
void FireSmartRocket(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data, BulletData& rocket) {
  data.weaponObject->m_state = kBulletFlying;
  rocket.launched = true;
  rocket.fired = true;
  SwitchTrail(rocket.trail, true);
  SpendCharge(data);
  data.weaponObject = nullptr;
  if (data.WeaponKind == kWeaponNone) return;
  WeaponCooldown = kRocketCooldown;
  data.weaponObject =
      Create(frame, WellKnownIds.Ob_WeaponSmartRocket, At(board->Block()->position, {0.0f, 7.0f, 6.0f}), 1.0f);
  if (data.weaponObject) Start(data.weaponObject);
}

// A single shot: it spends no charge, sets no cooldown and mounts no successor, so the kind is
// cleared at once.
void FireBigRocket(BoardData& data, BulletData& rocket) {
  data.weaponObject->m_state = kBulletFlying;
  rocket.launched = true;
  rocket.fired = true;
  SwitchTrail(rocket.trail, true);
  data.WeaponKind = kWeaponNone;
  data.weaponCharges = nullptr;
  data.weaponObject = nullptr;
}

// A kind that is ready to fire: it has what it fires and, but for the big rocket, the
// counter of its charges and a cooldown run out.
bool Ready(const BoardData& data) {
  const std::uint16_t kind = data.WeaponKind;
  if (kind == kWeaponNone || kind > kWeaponBigRocket) return false;
  const bool rocket = kind == kWeaponRocket || kind == kWeaponSmartRocket || kind == kWeaponBigRocket;
  // Fire dereferences the rocket's bullet data without a check of its own, so this test is what
  // makes that valid.
  if (rocket && !BulletDataOf(data.weaponObject)) return false;
  if (kind == kWeaponBigRocket) return true;
  return data.weaponCharges && WeaponCooldown >= 0.0f;
}

void Sound(CZR_GameObject* owner) {
  if (owner) PlayEvent(owner, owner->Block()->templateId, kObjectEvents, kShotEvent);
}

void Fire(CZR_GameMainFrame& frame, CZR_GameObject* board, BoardData& data) {
  // Kind and model are read before the shot, because the shot functions may clear the kind and
  // replace or drop the mounted object.
  const std::uint16_t kind = data.WeaponKind;
  if (GlobalLog) GlobalLog->Write(LogLine(kind));
  CZR_GameObject* model = data.weaponObject;
  switch (kind) {
    case kWeaponCaseShot:
      Sound(model);
      FireCaseShot(frame, board, data);
      break;
    case kWeaponGun:
      Sound(model);
      FireGun(frame, board, data);
      break;
    case kWeaponRocket:
      Sound(model);
      FireRocket(frame, board, data, *BulletDataOf(model));
      break;
    case kWeaponSmartRocket:
      Sound(model);
      FireSmartRocket(frame, board, data, *BulletDataOf(model));
      break;
    case kWeaponCannon:
      // The sound belongs to the shell, so it can be played only after FireCannon has made one.
      // The other kinds sound on the mounted model before firing.
      Sound(FireCannon(frame, board, data));
      break;
    default:
      Sound(model);
      FireBigRocket(data, *BulletDataOf(model));
      break;
  }
}

}  // namespace

void RunBoardWeapon(CZR_GameObject* board, float) {
  BoardData* data = BoardDataOf(board);
  if (!data || !board->m_pFrame) return;
  PlaceModel(board, *data);
  // The fire input is asked for only when the weapon is ready.
  if (Ready(*data) && FireInputGiven(board->m_pFrame)) Fire(*board->m_pFrame, board, *data);
}

void ReleaseWeaponCharges(const float* counter) {
  BoardData* data = BoardDataOf(BoardObject);
  // Compares addresses, not values: a counter the paddle does not use leaves the running weapon
  // alone.
  if (!data || !counter || data->weaponCharges != counter) return;
  // Cleared for the big rocket too, which skips EndWeapon, so that no pointer to the departing
  // counter remains.
  data->weaponCharges = nullptr;
  if (data->WeaponKind != kWeaponBigRocket) EndWeapon(*data);
}
