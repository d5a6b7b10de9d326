// The guns' shots keep what their own start gave them while the projectiles' behaviour is
// not part of the game; this definition gives way to its.
#include "automats/PlasmaShot.h"

void MarkPlasmaGunShot(CZR_GameObject*, const CVector4&) {}
