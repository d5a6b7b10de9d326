#include "automats/ContactCallbacks.h"

void OnOrderHitsBrick(PhysContact*) {}
void OnBulletHit(PhysContact*) {}
void OnExplosionContact(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
void OnStoneImpact(PhysContact*) {}
