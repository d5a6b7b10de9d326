// The short-lived objects the behaviours start where something happens: blasts and flares.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_GameObject;

// An object of the template placed at the position and started by its behaviour; null when
// the template is absent, when the game has no behaviour for it (nothing would ever end
// the object's life, and it would stay on the field) or when the object cannot be made.
CZR_GameObject* CreateStarted(CZR_GameMainFrame* frame, ResourceID templateId, const float position[3]);
