// Resource IDs the game code compares and creates objects with, resolved once from their
// names when the trigger server is made: 87 object templates, 5 levels and a particle
// effect. A name the archive lacks leaves -1.
#pragma once

#include <cstddef>

#include "Kernel/ZR_ResourceID.h"

// A forward declaration is enough, as the header only takes the name server by reference; code
// that merely reads the IDs does not pull in the server's header.
class CZR_NameServer;

// Each ID's field and resource name, in the order they are resolved.
#define ZR_WELL_KNOWN_IDS(X)                                                                        \
  X(Ball, "Ball.god")                                                                               \
  X(Board, "Board.god")                                                                             \
  X(Ob_block_immune, "Ob_block_immune.god")                                                         \
  X(Ob_Machine_wall, "Ob_Machine_wall.god")                                                         \
  X(Ob_block_immune_small, "Ob_block_immune_small.god")                                             \
  X(Ob_Brikck_grating, "Ob_Brikck_grating.god")                                                     \
  X(Ob_Brikck_grating_edge, "Ob_Brikck_grating_edge.god")                                           \
  X(Ob_Brikck_grating_toothing, "Ob_Brikck_grating_toothing.god")                                   \
  X(Ob_Machine_DOOR_Left, "Ob_Machine_DOOR_Left.god")                                               \
  X(Ob_Machine_DOOR_Right, "Ob_Machine_DOOR_Right.god")                                             \
  X(Ob_Machine_bomb, "Ob_Machine_bomb.god")                                                         \
  X(Ob_ExploshionOfBrick, "Ob_ExploshionOfBrick.god")                                               \
  X(Ob_ExploshionFlare, "Ob_ExploshionFlare.god")                                                   \
  X(Ob_SplintBr_1, "Ob_SplintBr_1.god")                                                             \
  X(Ob_SplintBr_2, "Ob_SplintBr_2.god")                                                             \
  X(Ob_SplintBr_3, "Ob_SplintBr_3.god")                                                             \
  X(Ob_SplintBr_4, "Ob_SplintBr_4.god")                                                             \
  X(Ob_SplintBr_5, "Ob_SplintBr_5.god")                                                             \
  X(Ob_Bulet, "Ob_Bulet.god")                                                                       \
  X(Ob_lightningBoard, "Ob_lightningBoard.god")                                                     \
  X(Ob_letter, "Ob_letter.god")                                                                     \
  X(Ob_En_Pterodaktyl, "Ob_En_Pterodaktyl.god")                                                     \
  X(Ob_En_Magian, "Ob_En_Magian.god")                                                               \
  X(Ob_En_THINKER, "Ob_En_THINKER.god")                                                             \
  X(Ob_En_armourer, "Ob_En_armourer.god")                                                           \
  X(Ob_Sedge, "Ob_Sedge.god")                                                                       \
  X(Ob_big_leaf, "Ob_big_leaf.god")                                                                 \
  X(Ob_burdock, "Ob_burdock.god")                                                                   \
  X(Ob_flower, "Ob_flower.god")                                                                     \
  X(Ob_flower_Tw, "Ob_flower_Tw.god")                                                               \
  X(Ob_palm_leaf, "Ob_palm_leaf.god")                                                               \
  X(Ob_small_leaf, "Ob_small_leaf.god")                                                             \
  X(Ob_UNIQUE_Elka, "Ob_UNIQUE_Elka.god")                                                           \
  X(Ob_UNIQUE_palm, "Ob_UNIQUE_palm.god")                                                           \
  X(Ob_UNIQUE_Wood, "Ob_UNIQUE_Wood.god")                                                           \
  X(Ob_Machine_SwitchRed, "Ob_Machine_SwitchRed.god")                                               \
  X(Ob_Machine_SwitchGreen, "Ob_Machine_SwitchGreen.god")                                           \
  X(Ob_Machine_Tel_GateRedEnter, "Ob_Machine_Tel_GateRedEnter.god")                                 \
  X(Ob_Machine_SwitchBlue, "Ob_Machine_SwitchBlue.god")                                             \
  X(Ob_Machine_Tel_GateRedExit, "Ob_Machine_Tel_GateRedExit.god")                                   \
  X(Ob_Machine_Tel_GateGreenEnter, "Ob_Machine_Tel_GateGreenEnter.god")                             \
  X(Ob_Machine_Tel_GateGreenExit, "Ob_Machine_Tel_GateGreenExit.god")                               \
  X(Ob_Machine_Tel_GateBlueEnter, "Ob_Machine_Tel_GateBlueEnter.god")                               \
  X(Ob_Machine_Tel_GateBlueExit, "Ob_Machine_Tel_GateBlueExit.god")                                 \
  X(Ob_Mashine_Crusher, "Ob_Mashine_Crusher.god")                                                   \
  X(Ob_Machine_BORE, "Ob_Machine_BORE.god")                                                         \
  X(Ob_Machine_DESTROYER, "Ob_Machine_DESTROYER.god")                                               \
  X(Ob_Machine_PLASMA_GUN, "Ob_Machine_PLASMA_GUN.god")                                             \
  X(Ob_Machine_PLASMA_GUN_SELF_DIRECTION, "Ob_Machine_PLASMA_GUN_SELF_DIRECTION.god")               \
  X(Ob_FramePrieze, "Ob_FramePrieze.god")                                                           \
  X(Ob_Barier_Ball, "Ob_Barier_Ball.god")                                                           \
  X(Ob_prize_weapon_Gun_Icon, "Ob_prize_weapon_Gun_Icon.god")                                       \
  X(Ob_prize_weapon_caseshot_Icon, "Ob_prize_weapon_caseshot_Icon.god")                             \
  X(Ob_Meteor, "Ob_Meteor.god")                                                                     \
  X(Ob_WeaponBalistick, "Ob_WeaponBalistick.god")                                                   \
  X(Ob_PriezeBallSpeedUp, "Ob_PriezeBallSpeedUp.god")                                               \
  X(Ob_Prieze_Lightning, "Ob_Prieze_Lightning.god")                                                 \
  X(Ob_WeaponSmartRocket, "Ob_WeaponSmartRocket.god")                                               \
  X(Ob_CannonBulet, "Ob_CannonBulet.god")                                                           \
  X(Ob_WeaponRocket, "Ob_WeaponRocket.god")                                                         \
  X(Life, "Life.god")                                                                               \
  X(Prieze_Magnet, "Prieze_Magnet.god")                                                             \
  X(RACKET_INCREASE, "RACKET_INCREASE.god")                                                         \
  X(RACKET_DECREASE, "RACKET_DECREASE.god")                                                         \
  X(Ob_prize_Ball_Three, "Ob_prize_Ball_Three.god")                                                 \
  X(Ob_prize_Ball_Ammo, "Ob_prize_Ball_Ammo.god")                                                   \
  X(Ob_prize_Ball_Down_Speed, "Ob_prize_Ball_Down_Speed.god")                                       \
  X(Ob_prize_Ball_Up, "Ob_prize_Ball_Up.god")                                                       \
  X(Ob_prize_Ball_Down, "Ob_prize_Ball_Down.god")                                                   \
  X(Ob_prize_weapon_caseshot, "Ob_prize_weapon_caseshot.god")                                       \
  X(Ob_Prieze_Ball_Bar, "Ob_Prieze_Ball_Bar.god")                                                   \
  X(Ob_Prieze_RACKET_death, "Ob_Prieze_RACKET_death.god")                                           \
  X(Ob_Prieze_Ufo, "Ob_Prieze_Ufo.god")                                                             \
  X(Ob_Prieze_Volcano, "Ob_Prieze_Volcano.god")                                                     \
  X(Ob_prize_FireBall, "Ob_prize_FireBall.god")                                                     \
  X(Ob_prize_weapon_Gun, "Ob_prize_weapon_Gun.god")                                                 \
  X(Ob_lightningElemBig, "Ob_lightningElemBig.god")                                                 \
  X(Ob_prize_weapon_Rocket, "Ob_prize_weapon_Rocket.god")                                           \
  X(Ob_prize_weapon_SmartRocket, "Ob_prize_weapon_SmartRocket.god")                                 \
  X(Ob_prize_weapon_Cannon, "Ob_prize_weapon_Cannon.god")                                           \
  X(Ob_WeaponCannon, "Ob_WeaponCannon.god")                                                         \
  X(Ob_prize_weapon_Balistick, "Ob_prize_weapon_Balistick.god")                                     \
  X(Ob_cursor_mouse, "Ob_cursor_mouse.god")                                                         \
  X(Lvl_MainInterface, "Lvl_MainInterface.lvl")                                                     \
  X(Lvl_Logo, "Lvl_Logo.lvl")                                                                       \
  X(Ob_DustFlare, "Ob_DustFlare.god")                                                               \
  X(Ob_DustFlare2, "Ob_DustFlare2.god")                                                             \
  X(Ob_ShadowBrickPlane, "Ob_ShadowBrickPlane.god")                                                 \
  X(Ob_Wordletter, "Ob_Wordletter.god")                                                             \
  X(Lvl_Screen, "Lvl_Screen.lvl")                                                                   \
  X(SFX_SpeedBall, "SFX_SpeedBall.pts")                                                             \
  X(Lvl_Egypt_02, "Lvl_Egypt_02.lvl")                                                               \
  X(FirstScreen, "FirstScreen.lvl")

// One member per line of the list, in list order: Ball is the first, Board the second and
// FirstScreen the last. To add an ID, add one X line; the member, its name string and its lookup
// all follow from it. The field must be a unique C++ identifier, because it becomes a member name.
// A misspelt field in code that uses the table does not compile, while a misspelt name string
// compiles and shows up only as -1 after the lookup.
struct WellKnownIdTable {
// Each member starts as kNoResource, so before the names are resolved the table reads as if the
// archive held none of them. An ID that is itself kNoResource compares equal to every such member,
// so a match with a field means something only for a real ID. The macro ignores the name, but must
// accept it because the list passes two arguments to whatever it is given.
#define ZR_WELL_KNOWN_FIELD(field, name) ResourceID field = kNoResource;
  // No semicolon follows, because each expansion brings its own: the first line of the list
  // becomes "ResourceID Ball = kNoResource;". The helper macro is undefined right after use, so it
  // does not leak into the files that include this header.
  ZR_WELL_KNOWN_IDS(ZR_WELL_KNOWN_FIELD)
#undef ZR_WELL_KNOWN_FIELD
};

// Counts the entries by size, which works because the struct holds nothing but ResourceID members
// and so has no padding between them. A member of another type, or one added outside the list,
// would make the count differ from the number of names. The count is also the bound of
// kWellKnownNames: with fewer names than members, the entries left over at the end of that array
// would be null pointers.
inline constexpr std::size_t kWellKnownIdCount = sizeof(WellKnownIdTable) / sizeof(ResourceID);
// Has to be changed together with the list: one more X line makes the count 94 and stops the build
// until the number here is raised. It guards the count alone. Swapping one entry for another or
// reordering the lines passes, and so does giving two fields the same name string, in which case
// both receive the same ID.
static_assert(kWellKnownIdCount == 93);

// The single table shared by the whole program, defined in the source file and read by field, as
// in WellKnownIds.Ball. ResolveWellKnownIds must run before the fields are of use. It assigns
// every field, so running it again with another name server replaces all earlier IDs, and names
// that server lacks do not keep their old value. IDs copied out of the table before such a call
// are not updated.
extern WellKnownIdTable WellKnownIds;

// Looks every name up in the name server's index; -1 for a name it lacks.
void ResolveWellKnownIds(const CZR_NameServer& names);
// The resource names, in resolution order.
extern const char* const kWellKnownNames[kWellKnownIdCount];
