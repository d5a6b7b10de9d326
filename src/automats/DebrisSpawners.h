// What bricks hand to the debris behaviours: splinters of one template around a source
// object, water bubbles around a brick, and the two variants of a brick's explosion. The
// automat gives the spawners the main frame.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CFiniteAutomat;
class CZR_GameObject;

// A factor of 0 makes none.
void SpawnSplinters(int factor, CZR_GameObject* source, CFiniteAutomat* automat, ResourceID templateId);
void SpawnBubbles(int factor, CZR_GameObject* brick, CFiniteAutomat* automat);
// A bomb's explosion, started already: it grows twice as large and twice as fast.
void MakeExplosionLarge(CZR_GameObject* explosion);
// A water brick's explosion, started already: it strikes only water bricks.
void MakeExplosionWaterOnly(CZR_GameObject* explosion);
