// Firing: the cooldown of each weapon slot on the multimedia clock, and the projectile
// placed and turned from the shooter.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Weapon.h"
#include "platform/win32/win32.h"

namespace {

// The slot's record and its template mount, or null when either is missing.
WeaponSlot* SlotOf(CZR_GameObject* shooter, std::size_t slot, const WeaponMount** mount) {
  // The shooter's slots and the template's mounts are separate lists, so the index must lie within
  // both.
  if (!shooter || !shooter->m_pTemplate || slot >= shooter->m_weapons.size() ||
      slot >= shooter->m_pTemplate->m_weapons.size()) {
    return nullptr;
  }
  *mount = &shooter->m_pTemplate->m_weapons[slot];
  return &shooter->m_weapons[slot];
}

// Spawns first, then restarts the slot's clock. The result of the spawn is not looked at, so the
// cooldown restarts even when no projectile could be made.
void Shoot(CZR_Weapon* weapon, WeaponSlot& record, const WeaponMount& mount, CZR_GameObject* shooter,
           std::size_t slot, DWORD now) {
  CZR_Weapon::SpawnProjectile(weapon, mount, shooter, slot);
  record.lastShotTime = now;
  // The next wait is drawn now and kept in the slot, so that it stays fixed while Fire is called
  // repeatedly.
  if (weapon->Block().randomCooldown) record.cooldown = weapon->DrawCooldown();
}

}  // namespace

bool CZR_Weapon::Fire(CZR_Weapon* weapon, CZR_GameObject* shooter, std::size_t slot) {
  const WeaponMount* mount = nullptr;
  WeaponSlot* record = SlotOf(shooter, slot, &mount);
  if (!weapon || !record) return false;
  const DWORD now = timeGetTime();
  const bool random = weapon->Block().randomCooldown != 0;
  // A last shot time of 0 marks a slot whose clock has not started. The first wait is drawn here,
  // since Fire compares against the stored value when the cooldown is random.
  if (record->lastShotTime == 0) {
    record->lastShotTime = now;
    if (random) record->cooldown = weapon->DrawCooldown();
    return false;
  }
  const std::uint32_t limit = random ? record->cooldown : weapon->Block().cooldown;
  // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ms. The wait must be exceeded, so a limit of 500 lets the slot fire from 501 ms on.
  if (static_cast<std::uint32_t>(now - record->lastShotTime) <= limit) return false;
  Shoot(weapon, *record, *mount, shooter, slot, now);
  return true;
}

// Also sets the last shot time, so a later Fire waits out the cooldown from this shot, even if the
// slot's clock had never started.
void CZR_Weapon::FireNow(CZR_GameObject* shooter, std::size_t slot, CZR_Weapon* weapon) {
  const WeaponMount* mount = nullptr;
  WeaponSlot* record = SlotOf(shooter, slot, &mount);
  if (weapon && record) Shoot(weapon, *record, *mount, shooter, slot, timeGetTime());
}

CZR_GameObject* CZR_Weapon::SpawnProjectile(CZR_Weapon* weapon, const WeaponMount& mount, CZR_GameObject* shooter,
                                            std::size_t slot) {
  CZR_GameMainFrame* frame = shooter ? shooter->m_pFrame : nullptr;
  if (!weapon || !frame || !frame->m_pGameObjectServer) return nullptr;
  CZR_GameObject* projectile =
      frame->m_pGameObjectServer->CreateObject(weapon->Block().projectile, shooter->m_pCellGrid, nullptr);
  if (!projectile) return nullptr;
  // The projectile's template comes from the weapon passed in, but the attached flag comes from
  // the weapon bound to the slot. The passed weapon's flag counts only when the slot is out of
  // range or has no weapon.
  const CZR_Weapon* mounted = slot < shooter->m_weapons.size() ? shooter->m_weapons[slot].weapon : nullptr;
  GameObjectBlock& placed = *projectile->Block();
  if ((mounted ? mounted : weapon)->Block().attached) {
    // The mount's values are stored unturned here, because the projectile becomes a child of the
    // shooter; the free projectile below gets its place and angles worked out from the shooter's.
    for (int axis = 0; axis < 3; ++axis) {
      placed.position[axis] = mount.position[axis];
      placed.angles[axis] = mount.angles[axis];
    }
    projectile->SetParent(shooter);
    return projectile;
  }
  const float* angles = shooter->Block()->angles;
  float turned[3];
  // Only the mount's offset is turned by the shooter's angles; the shooter's world position is
  // added afterwards, so it is not rotated a second time.
  RotateByAngles(mount.position, angles, turned);
  float world[3];
  shooter->RotatedWorldPosition(world);
  for (int axis = 0; axis < 3; ++axis) {
    placed.position[axis] = turned[axis] + world[axis];
    placed.angles[axis] = angles[axis] + mount.angles[axis];
  }
  return projectile;
}
