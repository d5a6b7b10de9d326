// Stand-ins for the paddle's calls into behaviours not in the tree yet (see BoardSeams.h).
#include "automats/BoardSeams.h"

void BrickHit(CFiniteAutomat*, CZR_GameObject*, float) {}

void AimBoltFlare(CZR_GameObject*, CZR_GameObject*, const CVector4&) {}

float BallHeldOffsetX(CZR_GameObject*) { return 7.0f; }

void RunBoardWeapon(CZR_GameObject*, float) {}
