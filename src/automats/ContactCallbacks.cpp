#include "automats/ContactCallbacks.h"

// The big lightning strikes by its own rule; its body's contacts change nothing.
void OnLightingContact(PhysContact*) {}
