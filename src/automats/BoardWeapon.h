// The weapon on the paddle: the mounted model kept at its place and the shots fired on the
// fire input, by weapon kind.
#pragma once

#include <cstdint>

class CZR_GameObject;

// Weapon kinds (BoardData::WeaponKind).
enum WeaponKindNumber : std::uint16_t {
  kWeaponNone = 0,
  kWeaponCaseShot = 1,
  kWeaponGun = 2,
  kWeaponRocket = 3,
  kWeaponSmartRocket = 4,
  kWeaponCannon = 5,
  kWeaponBigRocket = 6,
};

// The model's placement and, on the fire input, a shot of the running weapon. Every kind but
// the big rocket counts its shots on the charges counter and waits for WeaponCooldown.
void RunBoardWeapon(CZR_GameObject* board, float ms);

// A counter of charges that goes away (the prize frame holding it leaves): when the paddle
// counts its shots on it, the paddle lets go of it, and a weapon that counts charges ends as
// at a lost life; a weapon that counts none keeps firing.
void ReleaseWeaponCharges(const float* counter);
