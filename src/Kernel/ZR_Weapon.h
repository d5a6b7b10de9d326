// A weapon: which object template it fires, the cooldown between two shots of one mount
// with an optional random spread, and whether the projectile stays attached to the shooter.
// Game objects bind the weapons of their template's mounts into their weapon slots, which
// keep each mount's timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Kernel/ZR_ParamBlock.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_ResourceServer;
struct WeaponMount;

inline constexpr std::uint32_t kWeaponBlockKind = 12;
inline constexpr std::uint32_t kWeaponTypeKey = 10;

struct WeaponBlock : ParamBlock {
  ResourceID projectile;  // object template (type key 7), -1 none
  std::uint32_t cooldown;  // milliseconds between two shots of one slot
  std::int32_t spread;     // milliseconds a random cooldown may differ by
  std::uint8_t randomCooldown;
  std::uint8_t attached;  // the projectile becomes a child of the shooter
  std::uint16_t reserved;
};
static_assert(sizeof(WeaponBlock) == 24);

class CZR_Weapon {
 public:
  // A zeroed kind-12 block firing nothing.
  explicit CZR_Weapon(CZR_GameMainFrame* frame);
  virtual ~CZR_Weapon() = default;
  CZR_Weapon(const CZR_Weapon&) = delete;
  CZR_Weapon& operator=(const CZR_Weapon&) = delete;

  // Reads or writes the block through the resource server's block stream, opened by the
  // caller at the weapon.
  void Load(CZR_ResourceServer* resources);
  void Save(CZR_ResourceServer* resources);

  // A cooldown drawn for a slot: the cooldown + 1 - spread to the cooldown + 1 + spread, each
  // with equal chance; a negative spread counts as none, and the result stays within 32 bits.
  std::uint32_t DrawCooldown() const;

  // Fires the shooter's weapon slot when its cooldown has passed on the multimedia clock:
  // true when a projectile was asked for. A slot's first call only starts its clock; a
  // slot the shooter or its template lacks never fires.
  static bool Fire(CZR_Weapon* weapon, CZR_GameObject* shooter, std::size_t slot);
  // Fires the slot whatever its cooldown.
  static void FireNow(CZR_GameObject* shooter, std::size_t slot, CZR_Weapon* weapon);
  // The projectile of the weapon made in the shooter's cell grid: attached (by the flag of
  // the slot's weapon), a child of the shooter at the mount's place and angles; otherwise at
  // the mount's offset turned by the shooter's pitch, yaw and roll from its rotated world
  // position, with the shooter's angles plus the mount's. Null when none could be made.
  static CZR_GameObject* SpawnProjectile(CZR_Weapon* weapon, const WeaponMount& mount, CZR_GameObject* shooter,
                                         std::size_t slot);

  WeaponBlock& Block() { return m_block; }
  const WeaponBlock& Block() const { return m_block; }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  WeaponBlock m_block{};
  CZR_GameMainFrame* m_pFrame;
};
