// Stand-ins while creatures have no behaviour: none is ever hit or patrols.
#include "automats/BulletSeams.h"

void MarkCreatureHit(CZR_GameObject*) {}
bool CreaturePatrolsInPlay(CZR_GameObject*) { return false; }
bool IsIdleFlyer(CZR_GameObject*) { return false; }
