// Stand-ins for the paddle's call into a behaviour not in the tree yet (see BoardSeams.h).
#include "automats/BoardSeams.h"

void AimBoltFlare(CZR_GameObject*, CZR_GameObject*, const CVector4&) {}
