// What the strikers that seek their own targets (the smart rocket, the friendly UFOs, the big
// lightning) may strike.
#pragma once

class CPhysBody;
class CZR_GameMainFrame;

// A body with an owner of "Stone", "Order" or "Enemy", but no barrier piece or container, no
// undestroyable brick and no flyer that is not patrolling in play.
bool IsZapTarget(const CZR_GameMainFrame& frame, const CPhysBody& body);
