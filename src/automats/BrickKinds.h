// What a brick is, decided once when it starts: its template compared with the well-known
// template IDs, the names of its textures and its template's name. A brick may be of
// several kinds at once (an explosive brick on a path, a plant that is unique).
#pragma once

#include <cstdint>

#include "Kernel/ZR_ResourceID.h"

enum class MachineKind : std::uint8_t {
  kNone,
  kSwitch,
  kGate,
  kCrusher,
  kBore,
  kDestroyer,
  kPlasmaGun,
  kAimingGun,
};

struct BrickKind {
  bool barrier = false;        // a piece of the ball barrier: static and grounded
  bool undestroyable = false;  // blocks, gratings, walls, glass and doors
  bool glass = false;
  std::int32_t doorSide = 0;   // -1 left door, +1 right door
  bool explosive = false;
  bool water = false;
  bool unique = false;
  bool plant = false;
  bool container = false;
  MachineKind machine = MachineKind::kNone;
  std::int32_t gateCode = 0;   // 1 to 3 red, green, blue entries; 4 to 6 their exits
};

// What the kinds are told from. Null names match nothing.
struct BrickIdentity {
  ResourceID templateId = kNoResource;
  const char* templateName = nullptr;
  const char* stateTextureName = nullptr;  // the template's first-state texture
  const char* ownTextureName = nullptr;    // the object's own texture; "None" for none
  std::uint32_t flags = 0;                 // the object's flag word
};

// The kinds, by the well-known IDs as the trigger server resolved them (-1 matches none).
BrickKind ClassifyBrick(const BrickIdentity& identity);

// Hit points of an ordinary brick from its own texture's name: 1 without '('; else the
// digit four characters after the first '(' ("T_x(hp=3).tex" gives 3), 0 when that
// character is not a digit or the name ends before it.
std::int32_t HitPointsFromTextureName(const char* name);
