/*
 * Decides a brick's kinds from its template ID, texture names, template name and flags, without
 * changing any object. ClassifyBrick fills the kinds one after another, some from earlier ones, so
 * the order of its lines matters; machines come from a table search at the end. Hit points are
 * read separately, from a digit in the texture's name.
 */
#include "automats/BrickKinds.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"

namespace {

// Without the first test, an object with no template ID would match every well-known ID that was
// not resolved.
bool Is(ResourceID id, ResourceID wellKnown) { return wellKnown != kNoResource && id == wellKnown; }

bool IsAny(ResourceID id, std::initializer_list<ResourceID> wellKnown) {
  for (ResourceID known : wellKnown) {
    if (Is(id, known)) return true;
  }
  return false;
}

bool NamedIgnoringCase(const char* name, const char* expected) {
  return name && strcasecmp(name, expected) == 0;
}

bool NamedAnyIgnoringCase(const char* name, std::initializer_list<const char*> expected) {
  for (const char* candidate : expected) {
    if (NamedIgnoringCase(name, candidate)) return true;
  }
  return false;
}

struct MachineTemplate {
  // Names a field of the ID table, not its value, so the table can be constant while the IDs are
  // read at each classification.
  ResourceID WellKnownIdTable::*id;
  MachineKind kind;
  std::int32_t gateCode;
};

// Each exit code is its entry's code plus 3, which LinkGate relies on to find partners.
constexpr MachineTemplate kMachines[] = {
    {&WellKnownIdTable::Ob_Machine_SwitchRed, MachineKind::kSwitch, 0},
    {&WellKnownIdTable::Ob_Machine_SwitchGreen, MachineKind::kSwitch, 0},
    {&WellKnownIdTable::Ob_Machine_SwitchBlue, MachineKind::kSwitch, 0},
    {&WellKnownIdTable::Ob_Machine_Tel_GateRedEnter, MachineKind::kGate, 1},
    {&WellKnownIdTable::Ob_Machine_Tel_GateGreenEnter, MachineKind::kGate, 2},
    {&WellKnownIdTable::Ob_Machine_Tel_GateBlueEnter, MachineKind::kGate, 3},
    {&WellKnownIdTable::Ob_Machine_Tel_GateRedExit, MachineKind::kGate, 4},
    {&WellKnownIdTable::Ob_Machine_Tel_GateGreenExit, MachineKind::kGate, 5},
    {&WellKnownIdTable::Ob_Machine_Tel_GateBlueExit, MachineKind::kGate, 6},
    {&WellKnownIdTable::Ob_Mashine_Crusher, MachineKind::kCrusher, 0},
    {&WellKnownIdTable::Ob_Machine_BORE, MachineKind::kBore, 0},
    {&WellKnownIdTable::Ob_Machine_DESTROYER, MachineKind::kDestroyer, 0},
    {&WellKnownIdTable::Ob_Machine_PLASMA_GUN, MachineKind::kPlasmaGun, 0},
    {&WellKnownIdTable::Ob_Machine_PLASMA_GUN_SELF_DIRECTION, MachineKind::kAimingGun, 0},
};

}  // namespace

BrickKind ClassifyBrick(const BrickIdentity& identity) {
  const WellKnownIdTable& ids = WellKnownIds;
  const ResourceID id = identity.templateId;
  BrickKind kind;
  kind.barrier = Is(id, ids.Ob_Barier_Ball) || (identity.flags & OBJF_DISABLED) != 0;
  kind.glass = NamedIgnoringCase(identity.stateTextureName, "T_M_Mashine_Glass.tex");
  if (Is(id, ids.Ob_Machine_DOOR_Left)) kind.doorSide = -1;
  if (Is(id, ids.Ob_Machine_DOOR_Right)) kind.doorSide = 1;
  // Glass and door side must be settled above, since either makes the brick undestroyable.
  kind.undestroyable = kind.glass || kind.doorSide != 0 ||
                       IsAny(id, {ids.Ob_block_immune, ids.Ob_block_immune_small, ids.Ob_Brikck_grating,
                                  ids.Ob_Brikck_grating_edge, ids.Ob_Brikck_grating_toothing, ids.Ob_Machine_wall});
  kind.explosive = NamedAnyIgnoringCase(identity.ownTextureName,
                                        {"T_ExpBlockTexture.tex", "T_anima_gold.tex", "T_anima_lava.tex"}) ||
                   Is(id, ids.Ob_Machine_bomb);
  kind.water = NamedIgnoringCase(identity.ownTextureName, "T_Water_Anime.tex");
  kind.plant = IsAny(id, {ids.Ob_Sedge, ids.Ob_big_leaf, ids.Ob_burdock, ids.Ob_flower, ids.Ob_flower_Tw,
                          ids.Ob_palm_leaf, ids.Ob_small_leaf, ids.Ob_UNIQUE_Elka, ids.Ob_UNIQUE_palm,
                          ids.Ob_UNIQUE_Wood});
  // A plant is unique whatever its name. The name test, unlike the texture tests, minds upper and
  // lower case and accepts the text anywhere in the name.
  kind.unique = kind.plant || (identity.templateName && std::strstr(identity.templateName, "Ob_UNIQUE"));
  kind.container = NamedIgnoringCase(identity.templateName, "Ob_UNIQUE_container.god");
  // The search does not stop at a match, so if two entries held the same ID, the later one would
  // win.
  for (const MachineTemplate& machine : kMachines) {
    if (Is(id, ids.*machine.id)) {
      kind.machine = machine.kind;
      kind.gateCode = machine.gateCode;
    }
  }
  return kind;
}

std::int32_t HitPointsFromTextureName(const char* name) {
  const char* open = name ? std::strchr(name, '(') : nullptr;
  if (!open) return 1;
  constexpr int kDigitPlace = 4;
  for (int i = 1; i <= kDigitPlace; ++i) {
    // Checking each character in turn keeps the read inside the string: "T_x(hp" ends at the third
    // place and gives 0.
    if (open[i] == '\0') return 0;
  }
  const char digit = open[kDigitPlace];
  // Only one digit counts, so "(hp=12)" gives 1.
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}
