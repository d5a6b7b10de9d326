#include "automats/ContactCallbacks.h"

void OnBulletHit(PhysContact*) {}
void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
