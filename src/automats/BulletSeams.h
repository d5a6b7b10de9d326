// What the projectiles ask of behaviours that are not part of the game yet: the creatures.
// BulletSeams.cpp holds stand-ins, to be replaced by the owning behaviour's own definitions.
#pragma once

class CZR_GameObject;

// A projectile struck the creature: it dies by its own rules.
void MarkCreatureHit(CZR_GameObject* creature);
// A creature in play and patrolling the field, which the smart rocket prefers.
bool CreaturePatrolsInPlay(CZR_GameObject* creature);
// A flyer that is not patrolling the field, or not in play: no target for a zap.
bool IsIdleFlyer(CZR_GameObject* creature);
