// What bricks, the ball and the paddle hand to the debris behaviours: splinters of one
// template around a source object and water bubbles around a brick, each kept down by the
// level's count of those alive. The automat gives the spawners the main frame.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CFiniteAutomat;
class CZR_GameObject;

// Splinters of the template scattered over the source's template box: their number grows
// with the box's volume and the factor (at least 1). Nothing for a factor of 0, for a
// template of -1 or without a behaviour, or while the level counts more than 200.
void SpawnSplinters(int factor, CZR_GameObject* source, CFiniteAutomat* automat, ResourceID templateId);
// Bubbles of "Ob_BubleWater.god" scattered over the brick's template box, as many as the
// splinters would be twice over. Nothing for a factor of 0 or while the level counts more
// than 200.
void SpawnBubbles(int factor, CZR_GameObject* brick, CFiniteAutomat* automat);
