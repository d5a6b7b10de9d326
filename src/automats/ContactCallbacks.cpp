#include "automats/ContactCallbacks.h"

void OnBallHitsBrick(PhysContact*) {}
void OnBallHitsEnemy(PhysContact*) {}
void OnBulletHit(PhysContact*) {}
void OnExplosionContact(PhysContact*) {}
void OnBoardHitsBrick(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
