// Stand-ins while creatures have no behaviour (none is ever hit or patrols) and explosions
// keep their ordinary size (see BulletSeams.h).
#include "automats/BulletSeams.h"

void MarkCreatureHit(CZR_GameObject*) {}
bool CreaturePatrolsInPlay(CZR_GameObject*) { return false; }
bool IsIdleFlyer(CZR_GameObject*) { return false; }
void EnlargeSlowFadingExplosion(CZR_GameObject*, float) {}
