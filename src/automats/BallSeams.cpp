/*
 * Supplies an empty definition, so a call leaves the explosion unchanged.
 */
#include "automats/BallSeams.h"

void EnlargeExplosion(CZR_GameObject*, float) {}
