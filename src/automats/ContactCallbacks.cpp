#include "automats/ContactCallbacks.h"

void OnBallHitsBrick(PhysContact*) {}
void OnBallHitsEnemy(PhysContact*) {}
void OnOrderHitsBrick(PhysContact*) {}
void OnBulletHit(PhysContact*) {}
void OnExplosionContact(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
void OnStoneImpact(PhysContact*) {}
