// The 22 kinds of prize a brick, a creature or the game can drop. A prize's kind is its
// template: each kind is one of the well-known template IDs. The kind decides the score of
// a catch, the per-level drop quota, the sound class and the caption message.
#pragma once

#include <cstdint>

#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_ResourceID.h"

enum class PrizeKind : std::int8_t {
  kNone = -1,
  kBallBar,
  kWeaponLighting,
  kWeaponUfo,
  kWeaponVolcano,
  kLife,
  kDead,
  kMagnet,
  kRacketIncrease,
  kRacketDecrease,
  kFireBall,
  kThreeBall,
  kBallAmmo,
  kDownSpeed,
  kSpeedUp,
  kBallUp,
  kBallDown,
  kWeaponCaseShot,
  kWeaponGun,
  kWeaponRocket,
  kWeaponSmartRocket,
  kWeaponCannon,
  kWeaponBallistick,
};

inline constexpr int kPrizeKindCount = 22;

// Which sounds a prize makes when it starts falling and when it is caught.
enum class PrizeClass : std::uint8_t { kGood, kBad, kWeapon, kSpecial };

// Points a catch adds to the score, by kind.
extern const std::int32_t PrizeScoreTable[kPrizeKindCount];
// The most prizes of a kind bricks may drop in one level, by quota entry (see QuotaEntry).
extern const std::uint32_t PrizeDropQuotas[kPrizeDropCounterCount];

// The kind whose well-known template the ID is; kNone for -1 and for any other template.
PrizeKind PrizeKindOf(ResourceID templateId);
// The kind's well-known template ID (-1 when the archive lacks it).
ResourceID PrizeTemplate(PrizeKind kind);
PrizeClass PrizeClassOf(PrizeKind kind);
// The kind's entry in PrizeDropQuotas and PrizeDropCounters; -1 for a kind without a quota.
int QuotaEntry(PrizeKind kind);
// The name of the message resource that holds the kind's caption.
const char* PrizeCaptionMessage(PrizeKind kind);
// The game-wide sound events (group 77) of a prize that starts falling and of one caught;
// -1 where the kind plays none of its own (its effect may play one).
ResourceID PrizeStartSound(PrizeKind kind);
ResourceID PrizeCaughtSound(PrizeKind kind);
