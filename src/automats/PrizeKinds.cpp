/*
 * Holds the fixed facts of each prize kind and answers lookups on them. A template ID becomes a
 * kind by searching kKinds, and the kind then serves as an index into that table and into
 * PrizeScoreTable, so the enum and both tables must keep the same order. Quotas are different:
 * they are reached through the record's quotaEntry. The value kNone has no record, and each lookup
 * by kind handles it before touching the table.
 */
#include "automats/PrizeKinds.h"

#include "Kernel/ZR_WellKnownIds.h"

namespace {

constexpr std::uint16_t kGameSoundGroup = 77;
constexpr std::uint16_t kStartBad = 12;
constexpr std::uint16_t kStartGoodOrWeapon = 13;
constexpr std::uint16_t kStartSpecial = 14;
constexpr std::uint16_t kCaughtBad = 15;
constexpr std::uint16_t kCaughtGood = 16;
constexpr std::uint16_t kCaughtSpecial = 17;
constexpr std::uint16_t kCaughtWeapon = 30;

// The template is a pointer to a member and not an ID, so the table can be constant while the ID
// is read from WellKnownIds at each lookup. A quotaEntry of -1 means the kind has no quota, as for
// the lightning, the speed-up and the cannon.
struct KindRecord {
  ResourceID WellKnownIdTable::*templateId;
  PrizeClass prizeClass;
  int quotaEntry;
  bool ownCaughtSound;  // false: the effect plays the kind's sound, or none is played
  const char* captionMessage;
};

// In the order the kinds are tested.
constexpr KindRecord kKinds[kPrizeKindCount] = {
    {&WellKnownIdTable::Ob_Prieze_Ball_Bar, PrizeClass::kGood, 0, true, "Prieze_Ball_Bar.msg"},
    {&WellKnownIdTable::Ob_Prieze_Lightning, PrizeClass::kSpecial, -1, true, "Prieze_Weapon_Lighting.msg"},
    {&WellKnownIdTable::Ob_Prieze_Ufo, PrizeClass::kSpecial, 1, true, "Prieze_Weapon_Ufo.msg"},
    {&WellKnownIdTable::Ob_Prieze_Volcano, PrizeClass::kSpecial, 2, true, "Prieze_Weapon_Volcano.msg"},
    {&WellKnownIdTable::Life, PrizeClass::kGood, 3, false, "Prieze_Life.msg"},
    {&WellKnownIdTable::Ob_Prieze_RACKET_death, PrizeClass::kBad, 4, true, "Prieze_Dead.msg"},
    {&WellKnownIdTable::Prieze_Magnet, PrizeClass::kGood, 5, true, "Prieze_Magnet.msg"},
    {&WellKnownIdTable::RACKET_INCREASE, PrizeClass::kGood, 6, true, "Prieze_R_Inc.msg"},
    {&WellKnownIdTable::RACKET_DECREASE, PrizeClass::kBad, 7, true, "Prieze_R_Dec.msg"},
    {&WellKnownIdTable::Ob_prize_FireBall, PrizeClass::kGood, 8, true, "Prieze_FireBall.msg"},
    {&WellKnownIdTable::Ob_prize_Ball_Three, PrizeClass::kGood, 9, true, "Prieze_Three_Ball.msg"},
    {&WellKnownIdTable::Ob_prize_Ball_Ammo, PrizeClass::kGood, 10, true, "Prieze_Ball_Ammo.msg"},
    {&WellKnownIdTable::Ob_prize_Ball_Down_Speed, PrizeClass::kGood, 11, false, "Prieze_Down_Speed.msg"},
    {&WellKnownIdTable::Ob_PriezeBallSpeedUp, PrizeClass::kBad, -1, false, "Prieze_Speed_Up.msg"},
    {&WellKnownIdTable::Ob_prize_Ball_Up, PrizeClass::kGood, 12, true, "Prieze_Ball_Up.msg"},
    {&WellKnownIdTable::Ob_prize_Ball_Down, PrizeClass::kBad, 13, true, "Prieze_Ball_Down.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_caseshot, PrizeClass::kWeapon, 14, true, "Prieze_Weapon_CaseShot.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_Gun, PrizeClass::kWeapon, 15, true, "Prieze_Weapon_Gun.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_Rocket, PrizeClass::kWeapon, 16, true, "Prieze_Weapon_Rocket.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_SmartRocket, PrizeClass::kWeapon, 17, true,
     "Prieze_Weapon_SmartRocket.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_Cannon, PrizeClass::kWeapon, -1, true, "Prieze_Weapon_Cannon.msg"},
    {&WellKnownIdTable::Ob_prize_weapon_Balistick, PrizeClass::kWeapon, 18, true, "Prieze_Weapon_Ballistick.msg"},
};

// Must not be called with kNone, since the index is not checked.
const KindRecord& Record(PrizeKind kind) { return kKinds[static_cast<int>(kind)]; }

}  // namespace

// Indexed by kind. The bad kinds score most: 100 for the racket death at index 5, and 25 each for
// the racket decrease, the ball speed-up and the smaller ball at 8, 13 and 15; all others give 5.
const std::int32_t PrizeScoreTable[kPrizeKindCount] = {5, 5, 5, 5, 5, 100, 5, 5, 25, 5, 5,
                                                       5, 5, 25, 5, 25, 5, 5, 5, 5, 5, 5};

// Entry 19 is not used. Weapon_Ufo's 3 is the count above which it is refused, so 4 drop.
const std::uint32_t PrizeDropQuotas[kPrizeDropCounterCount] = {2, 3, 1, 1, 3, 3, 6, 6, 2, 3,
                                                               2, 3, 3, 3, 3, 2, 2, 2, 1, 0};

PrizeKind PrizeKindOf(ResourceID templateId) {
  // An archive without a kind's template leaves its ID at -1, which must match nothing.
  if (templateId == kNoResource) return PrizeKind::kNone;
  // The position in the table is the kind's value. If two kinds shared a template ID, the earlier
  // one would win.
  for (int i = 0; i < kPrizeKindCount; ++i) {
    if (WellKnownIds.*kKinds[i].templateId == templateId) return static_cast<PrizeKind>(i);
  }
  return PrizeKind::kNone;
}

// The reverse of PrizeKindOf. A kind whose template the archive lacks gives kNoResource here too,
// so callers may get it for a real kind.
ResourceID PrizeTemplate(PrizeKind kind) {
  return kind == PrizeKind::kNone ? kNoResource : WellKnownIds.*Record(kind).templateId;
}

PrizeClass PrizeClassOf(PrizeKind kind) {
  // A template outside the table counts as good.
  return kind == PrizeKind::kNone ? PrizeClass::kGood : Record(kind).prizeClass;
}

// The result indexes both PrizeDropQuotas and PrizeDropCounters, so it must be tested for -1
// first. The UFO, for example, has entry 1 and with it the quota 3.
int QuotaEntry(PrizeKind kind) { return kind == PrizeKind::kNone ? -1 : Record(kind).quotaEntry; }

const char* PrizeCaptionMessage(PrizeKind kind) {
  // Null for kNone, so a caller has to rule that kind out before looking the name up.
  return kind == PrizeKind::kNone ? nullptr : Record(kind).captionMessage;
}

ResourceID PrizeStartSound(PrizeKind kind) {
  if (kind == PrizeKind::kNone) return kNoResource;
  switch (Record(kind).prizeClass) {
    case PrizeClass::kBad:
      return MakeResourceID(kGameSoundGroup, kStartBad);
    case PrizeClass::kSpecial:
      return MakeResourceID(kGameSoundGroup, kStartSpecial);
    // Good and weapon prizes share one start sound, though their caught sounds differ.
    default:
      return MakeResourceID(kGameSoundGroup, kStartGoodOrWeapon);
  }
}

ResourceID PrizeCaughtSound(PrizeKind kind) {
  // The life, the slower ball and the faster ball stop here: their effects start or schedule the
  // sound themselves, and a second one would overlap it.
  if (kind == PrizeKind::kNone || !Record(kind).ownCaughtSound) return kNoResource;
  switch (Record(kind).prizeClass) {
    case PrizeClass::kBad:
      return MakeResourceID(kGameSoundGroup, kCaughtBad);
    case PrizeClass::kGood:
      return MakeResourceID(kGameSoundGroup, kCaughtGood);
    case PrizeClass::kWeapon:
      return MakeResourceID(kGameSoundGroup, kCaughtWeapon);
    case PrizeClass::kSpecial:
      return MakeResourceID(kGameSoundGroup, kCaughtSpecial);
  }
  // Reached only by a class that has no case above, which then stays silent.
  return kNoResource;
}
