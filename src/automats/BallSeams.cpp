#include "automats/BallSeams.h"

void BrickHit(CFiniteAutomat*, CZR_GameObject*, float) {}
void SpawnSplinters(int, CZR_GameObject*, CFiniteAutomat*, ResourceID) {}
void EnlargeExplosion(CZR_GameObject*, float) {}
void MarkPrizeMissed(CZR_GameObject*) {}
void BoardRecoil(CZR_GameObject*) {}
void BoardLifeLost(CZR_GameObject*) {}
void ShowCaption(CZR_GameObject*, const char*, bool) {}
