#include "automats/ContactCallbacks.h"

void OnBulletHit(PhysContact*) {}
void OnExplosionContact(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
