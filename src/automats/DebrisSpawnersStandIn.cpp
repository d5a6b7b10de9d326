// Bricks leave no debris and their explosions keep their ordinary size and targets while the
// debris behaviours are not part of the game; these definitions give way to theirs.
#include "automats/DebrisSpawners.h"

void SpawnSplinters(int, CZR_GameObject*, CFiniteAutomat*, ResourceID) {}
void SpawnBubbles(int, CZR_GameObject*, CFiniteAutomat*) {}
void MakeExplosionLarge(CZR_GameObject*) {}
void MakeExplosionWaterOnly(CZR_GameObject*) {}
