/*
 * Packs a weapon's fields into its resource block, whose stored size of 24 is five 32-bit words,
 * two flag bytes and two zero bytes.
 */
#include "WeaponWriter.h"

#include "ByteWriter.h"

namespace formats {

std::vector<uint8_t> WeaponBytes(const WeaponFields& fields) {
  constexpr uint32_t kWeaponKind = 12;
  ByteWriter weapon;
  weapon.U32(24).U32(kWeaponKind).I32(fields.projectile).U32(fields.cooldown).I32(fields.spread);
  weapon.U8(fields.randomCooldown ? 1 : 0).U8(fields.attached ? 1 : 0).U16(0);
  return weapon.bytes();
}

}  // namespace formats
