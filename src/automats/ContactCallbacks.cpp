#include "automats/ContactCallbacks.h"

void OnLightingContact(PhysContact*) {}
void OnMeteorHit(PhysContact*) {}
