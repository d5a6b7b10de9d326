// What the projectiles and the other strikers ask of the creatures (CreatureHooks.cpp).
#pragma once

#include <cstdint>

class CZR_GameObject;

// A projectile struck the creature: it dies by its own rules. Nothing for another object.
void MarkCreatureHit(CZR_GameObject* creature);
// A creature in play and patrolling the field, which the smart rocket prefers.
bool CreaturePatrolsInPlay(CZR_GameObject* creature);
// A flyer that is not patrolling the field, or not in play: no target for a zap.
bool IsIdleFlyer(CZR_GameObject* creature);
// A zap or a strike gives the creature that many hits to take by its own rules (the value
// is set, not added to). Nothing for another object.
void SetCreaturePendingHits(CZR_GameObject* creature, std::uint16_t hits);
