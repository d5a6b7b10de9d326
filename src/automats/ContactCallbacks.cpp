#include "automats/ContactCallbacks.h"

void OnExplosionContact(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
