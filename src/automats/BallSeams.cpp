#include "automats/BallSeams.h"

void EnlargeExplosion(CZR_GameObject*, float) {}
void MarkPrizeMissed(CZR_GameObject*) {}
