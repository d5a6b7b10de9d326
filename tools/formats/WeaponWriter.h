// The weapon resource: a 24-byte self-sized block of kind 12.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

struct WeaponFields {
  int32_t projectile = -1;  // object template fired
  uint32_t cooldown = 0;    // milliseconds
  int32_t spread = 0;       // milliseconds
  bool randomCooldown = false;
  bool attached = false;
};

std::vector<uint8_t> WeaponBytes(const WeaponFields& fields);

}  // namespace formats
