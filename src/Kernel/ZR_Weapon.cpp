/*
 * Sets up, loads and saves a weapon's parameter block and draws its random cooldowns; the block is
 * read and written whole, so its memory layout is also its stored layout.
 */
#include "Kernel/ZR_Weapon.h"

#include <algorithm>
#include <limits>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "platform/crt/crt.h"

CZR_Weapon::CZR_Weapon(CZR_GameMainFrame* frame) : m_pFrame(frame) {
  m_block.size = sizeof(WeaponBlock);
  m_block.kind = kWeaponBlockKind;
  m_block.projectile = kNoResource;
}

void CZR_Weapon::Load(CZR_ResourceServer* resources) {
  resources->BlockStream()->ReadBlock(m_block, sizeof m_block, kWeaponBlockKind, "weapon");
}

void CZR_Weapon::Save(CZR_ResourceServer* resources) { resources->BlockStream()->WriteBlock(m_block, sizeof m_block); }

std::uint32_t CZR_Weapon::DrawCooldown() const {
  // The sums run in 64 bits so that doubling a large spread cannot overflow.
  const std::int64_t spread = std::max<std::int32_t>(m_block.spread, 0);
  const std::int64_t r = crt::rand() % (2 * spread + 1);
  // With cooldown 500 and spread 100, r runs from 0 to 200 and the result from 601 down to 401.
  const std::int64_t cooldown = std::int64_t{m_block.cooldown} + 1 + (spread - r);
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(cooldown, 0, std::numeric_limits<std::uint32_t>::max()));
}
