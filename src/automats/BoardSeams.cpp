// Stand-ins for the paddle's calls into behaviours not in the tree yet (see BoardSeams.h).
#include "automats/BoardSeams.h"

void AimBoltFlare(CZR_GameObject*, CZR_GameObject*, const CVector4&) {}

void RunBoardWeapon(CZR_GameObject*, float) {}
