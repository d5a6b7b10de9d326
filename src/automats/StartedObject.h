// The short-lived objects the behaviours make where something happens: blasts, flares and
// debris. Each ends its own life through its behaviour, so none is made without one.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_GameObject;

// Whether the template exists and names a behaviour the game has: an object of it without
// one would stay on the field, since nothing would ever end its life.
bool HasBehaviour(CZR_GameMainFrame* frame, ResourceID templateId);

// An object of the template placed at the position and started by its behaviour; null when
// the template has no behaviour (HasBehaviour) or when the object cannot be made.
CZR_GameObject* CreateStarted(CZR_GameMainFrame* frame, ResourceID templateId, const float position[3]);
